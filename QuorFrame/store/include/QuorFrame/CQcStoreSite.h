#pragma once
// The script store's server and the rules for talking to it: its address (a setting),
// the addresses of its catalogue, pages and packages, which links belong to it, the
// limits of its requests, and whether a downloaded package may run.
#include <cstdint>
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QcsItem;

class QUORFRAME_EXPORT CQcStoreSite {
 public:
  // Settings in the frame settings file, section kSection.
  static constexpr const char* kSection = "QcStore";
  static constexpr const char* kServerKey = "Server";
  static constexpr const char* kDefaultServer = "https://www.quorvid.com";
  static constexpr const char* kTimeoutKey = "TimeoutSeconds";      // connect and stall, default 10
  static constexpr const char* kMaxPackageKey = "MaxPackageMB";     // default 256
  static constexpr const char* kTrustAllKey = "TrustDownloaded";    // 1: every package may run
  static constexpr const char* kUncheckedKey = "AllowUncheckedPackages";  // 1: no size/hash needed
  static constexpr const char* kTrustedSection = "QcStoreTrusted";  // group key = confirmed release

  // The configured address without a final "/".
  static std::string Server();
  // Empty when the address may be used: https, or http to this machine only; else why not.
  static std::string ServerProblem(const std::string& server);
  static std::string CatalogueUrl();
  static std::string StorePage();  // the start page with "#myqc"
  static std::string PackageUrl(const std::string& key);
  // True when url has the scheme, host and port of the configured server.
  static bool IsStoreUrl(const std::string& url);
  static long TimeoutSeconds();
  static std::uint64_t MaxPackageBytes();
  // True when the user allows packages whose catalogue line publishes no size or SHA-256.
  static bool AllowUncheckedPackages();

  // Percent-encodes everything but unreserved characters.
  static std::string UrlEncode(const std::string& text);
  static bool IsValidKey(const std::string& key);
  // A bare file name ending in ".zip": no folder, no "..", no control or shell characters.
  static bool IsValidZipName(const std::string& name);

  // True when the installed package may run: trusted by the setting, confirmed before
  // for this release, or confirmed now by the user (then remembered). A refusal is
  // reported with the setting that trusts store packages.
  static bool ConfirmRun(const QcsItem& item, const std::string& file);
  // ConfirmRun for the installed package that holds file; true when no installed
  // package does (the user's own scripts).
  static bool ConfirmRunOf(const std::string& file);
};

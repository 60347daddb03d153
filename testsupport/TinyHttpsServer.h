/*
 * Accepts TLS connections on one thread and answers each on a thread of its own, one request per
 * connection. The constructor makes the keys and certificates, opens the port and starts the
 * accepting thread, which runs Run; that hands each connection to Handle. Handle looks the path up
 * in the tables that Serve, ServeCut and RequireLogin fill, all under mu_, so a test may change
 * them while the server runs. The destructor ends the threads before it frees what they use.
 */
#pragma once
// An HTTPS/1.1 server on 127.0.0.1 with an ephemeral port for tests. It makes its own
// certificate authority and a server certificate for 127.0.0.1 (EC P-256) and writes the
// authority's certificate to a PEM file in the folder it is given, so a client trusts the
// server only when told that file. Serves fixed bodies by path; unknown paths get 404.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quortest {

class TinyHttpsServer {
 public:
  explicit TinyHttpsServer(const std::string& folder) {
    // The authority comes first, since its certificate and key sign the server's certificate.
    caKey_ = NewKey();
    ca_ = MakeCert(caKey_, nullptr, nullptr, "Quor Test CA", true);
    key_ = NewKey();
    cert_ = MakeCert(key_, ca_, caKey_, "127.0.0.1", false);
    // The folder must exist already: fopen creates the file but no folder.
    caFile_ = folder + "/test-ca.pem";
    if (FILE* f = std::fopen(caFile_.c_str(), "w")) {
      PEM_write_X509(f, ca_);
      std::fclose(f);
    }
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);

    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    // Binding to port 0 let the system pick a free port, which is read back here for Url.
    port_ = ntohs(a.sin_port);
    // Started last, because Run and Handle use the socket and the TLS context set up above.
    thread_ = std::thread([this] { Run(); });
  }
  ~TinyHttpsServer() {
    stop_ = true;
    // The accepting thread is joined first; after that nothing adds to handlers_ and the loop
    // below can walk it. The socket and the context go only once no thread can use them.
    thread_.join();
    for (std::thread& t : handlers_) t.join();
    ::close(fd_);
    SSL_CTX_free(ctx_);
    X509_free(cert_);
    X509_free(ca_);
    EVP_PKEY_free(key_);
    EVP_PKEY_free(caKey_);
  }

  void Serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = body;
    // Without this a length announced by an earlier ServeCut for the same path would still be
    // sent.
    announced_.erase(path);
  }
  // Serves body but announces length bytes, as a transfer cut short does.
  void ServeCut(const std::string& path, const std::string& body, size_t length) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = body;
    // With a body of 10 bytes and a length of 100, the client is told 100, receives 10 and then
    // sees the connection close.
    announced_[path] = length;
  }
  // Answers path with 401 unless the request brings this user name and password
  // (basic authentication).
  void RequireLogin(const std::string& path, const std::string& user, const std::string& password) {
    std::lock_guard<std::mutex> lock(mu_);
    const std::string plain = user + ":" + password;
    // Base64 makes 4 characters from every 3 bytes begun, and EVP_EncodeBlock adds a terminating
    // zero. For "user:pw", 7 bytes, that is 4 * 3 + 1 = 13; the call returns 12 and the resize
    // drops the zero.
    std::string b64(4 * ((plain.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                  reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    b64.resize(static_cast<size_t>(n));
    // Handle searches the request head for this exact line, so the client must spell and space the
    // header the same way. The line end keeps a longer value from matching.
    logins_[path] = "Authorization: Basic " + b64 + "\r\n";
  }
  // The request heads read so far, in order.
  std::vector<std::string> Heads() const {
    std::lock_guard<std::mutex> lock(mu_);
    return heads_;
  }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The PEM file of the authority that signed the server's certificate.
  const std::string& CaFile() const { return caFile_; }
  // Requests whose head was read (a client that refused the certificate sends none).
  int Served() const { return served_.load(); }

 private:
  static EVP_PKEY* NewKey() { return EVP_EC_gen("P-256"); }

  // Makes and signs a certificate that the caller must free. Without an issuer it signs itself:
  // its own name, certificate and key stand in for the issuer's.
  static X509* MakeCert(EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, const char* cn, bool ca) {
    X509* x = X509_new();
    // The field counts from zero, so 2 means version 3, the one that allows extensions.
    X509_set_version(x, 2);
    // Shared by all servers of the program, so that no two certificates get the same number,
    // although every authority bears the same name.
    static std::atomic<long> serial{1};
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    // Valid from an hour ago.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24 * 30);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                               -1, -1, 0);
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, issuer ? issuer : x, x, nullptr, nullptr, 0);
    auto add = [&](int nid, const char* value) {
      if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value)) {
        X509_add_ext(x, ext, -1);
        // X509_add_ext stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
      }
    };
    if (ca) {
      add(NID_basic_constraints, "critical,CA:TRUE");
      add(NID_key_usage, "critical,keyCertSign,cRLSign");
      // The server certificate's "keyid" below is taken from this identifier of its issuer. The
      // hash is made from the public key, which must be set by now.
      add(NID_subject_key_identifier, "hash");
    } else {
      add(NID_basic_constraints, "CA:FALSE");
      // Clients that connect by address look for it in this entry.
      add(NID_subject_alt_name, "IP:127.0.0.1");
      add(NID_ext_key_usage, "serverAuth");
      add(NID_authority_key_identifier, "keyid");
    }
    // Last, because the signature covers everything set before.
    X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256());
    return x;
  }

  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // Wakes every 50 ms at the latest to look at stop_, so the destructor is not held up when no
      // client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      handlers_.emplace_back([this, c] {
        Handle(c);
        ::close(c);
      });
    }
  }

  void Handle(int c) {
    // A client that never speaks must not hold the server's end.
    timeval tv{5, 0};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, c);
    if (SSL_accept(ssl) == 1) {
      std::string head;
      char buf[4096];
      while (head.find("\r\n\r\n") == std::string::npos) {
        int n = SSL_read(ssl, buf, sizeof buf);
        // The client closed, failed or stayed silent past the receive timeout; the head is then
        // incomplete and gets no answer.
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
      }
      if (head.find("\r\n\r\n") != std::string::npos) {
        // Counted before the path is looked up, so answers with 401 and 404 count too.
        ++served_;
        size_t sp1 = head.find(' ');
        size_t sp2 = head.find(' ', sp1 + 1);
        // For "GET /a.bin HTTP/1.1" the spaces are at 3 and 10, which gives the 6 characters
        // "/a.bin". A query string stays part of the path.
        std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string body = "not found";
        int status = 404;
        size_t length = 0;
        std::string extra;
        {
          std::lock_guard<std::mutex> lock(mu_);
          // Keeps the line end of the last header, so a test can search for any header as a whole
          // line.
          heads_.push_back(head.substr(0, head.find("\r\n\r\n") + 2));
          auto it = routes_.find(path);
          if (it != routes_.end()) {
            body = it->second;
            status = 200;
          }
          auto login = logins_.find(path);
          // Only a path that is served can ask for a login; an unknown one stays 404.
          if (status == 200 && login != logins_.end() && head.find(login->second) == std::string::npos) {
            body = "login required";
            status = 401;
            extra = "WWW-Authenticate: Basic realm=\"Quorvid\"\r\n";
          }
          auto cut = announced_.find(path);
          length = cut != announced_.end() && status == 200 ? cut->second : body.size();
        }
        std::string out =
            "HTTP/1.1 " + std::to_string(status) +
            " X\r\nConnection: close\r\n" + extra + "Content-Length: " + std::to_string(length) +
            "\r\n\r\n" + body;
        size_t off = 0;
        while (off < out.size()) {
          int n = SSL_write(ssl, out.data() + off, static_cast<int>(out.size() - off));
          if (n <= 0) break;
          off += static_cast<size_t>(n);
        }
        SSL_shutdown(ssl);
      }
    }
    // Leaves the socket open; the thread's function in Run closes it.
    SSL_free(ssl);
    ERR_clear_error();
  }

  EVP_PKEY* caKey_ = nullptr;
  EVP_PKEY* key_ = nullptr;
  X509* ca_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  std::string caFile_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  // Mutable so that Heads can lock it although it is const.
  mutable std::mutex mu_;
  std::map<std::string, std::string> routes_;
  std::map<std::string, std::string> logins_;
  std::vector<std::string> heads_;
  std::map<std::string, size_t> announced_;
  std::thread thread_;
  // Needs no lock: only the accepting thread adds to it, and the destructor reads it after joining
  // that thread.
  std::vector<std::thread> handlers_;
};

}  // namespace quortest

/*
 * Exercises named mutexes backed by lock files, within one process and between two. Create gives
 * an object even when the name is taken; the error value and Held tell whether this object owns
 * it, and TryAcquire can take it later, once the holder has gone. The other tests cover how names
 * map to files and how the lock folder is kept private, changing the mode of the shared runtime
 * folder as they go.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Folders.h"
#include "platform/NamedMutex.h"

namespace {

using plat::NamedMutex;

TEST(NamedMutex, SecondOpenInTheSameProcessSeesItExists) {
  int err = -1;
  auto first = NamedMutex::Create("QuorvidForAutoCAD", &err);
  ASSERT_TRUE(first);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(first->Held());
  EXPECT_EQ(first->LockFile().rfind(plat::RuntimeDir() + "/", 0), 0u);

  auto second = NamedMutex::Create("QuorvidForAutoCAD", &err);
  ASSERT_TRUE(second);
  EXPECT_EQ(err, plat::kErrorAlreadyExists);
  EXPECT_FALSE(second->Held());
  EXPECT_FALSE(second->TryAcquire());

  // The order matters: second was refused while first lived and can succeed only after this reset.
  // It then holds the name itself, which is why third is told that it exists.
  first.reset();  // closing releases the name
  EXPECT_TRUE(second->TryAcquire());
  auto third = NamedMutex::Create("QuorvidForAutoCAD", &err);
  EXPECT_EQ(err, plat::kErrorAlreadyExists);
}

TEST(NamedMutex, NamesStayApartAndNeverLeaveTheLockFolder) {
  EXPECT_NE(NamedMutex::LockFileOf("a/b"), NamedMutex::LockFileOf("a\\b"));
  EXPECT_NE(NamedMutex::LockFileOf("A"), NamedMutex::LockFileOf("a"));
  for (const char* name : {"../../etc/x", "Global\\Name", "a/b", "名字", ""}) {
    std::string f = NamedMutex::LockFileOf(name);
    std::string dir = NamedMutex::LockDir() + "/";
    ASSERT_EQ(f.rfind(dir, 0), 0u) << name;
    // Past the folder prefix no slash may remain, so a name such as ../../etc/x ends up as a
    // single file directly in the lock folder.
    EXPECT_EQ(f.find('/', dir.size()), std::string::npos) << name;
  }
  int err = -1;
  auto a = NamedMutex::Create("x/../y", &err);
  EXPECT_EQ(err, 0);
  // Here a is still alive and holding its name. If x/../y were resolved as a path, it would share
  // a file with y and this call would report that the name exists.
  auto b = NamedMutex::Create("y", &err);
  EXPECT_EQ(err, 0);
}

// Lock files in a folder other users can write could be made or held by them, faking
// or blocking a running suite.
TEST(NamedMutex, LockFolderIsPrivateToTheUser) {
  std::string runtime = plat::RuntimeDir();
  for (mode_t mode : {0755, 0777, 0700}) {
    ASSERT_EQ(chmod(runtime.c_str(), mode), 0);
    int err = -1;
    auto m = NamedMutex::Create("PrivateCheck", &err);
    ASSERT_TRUE(m) << std::oct << mode;
    EXPECT_EQ(err, 0);
    std::string dir = NamedMutex::LockDir();
    EXPECT_EQ(m->LockFile().rfind(dir + "/", 0), 0u);
    struct stat st {};
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << mode;
    // Only a runtime folder with mode 0700 is used directly. With 0755 or 0777 the locks go to
    // another folder, which must itself give group and others no access.
    EXPECT_EQ(dir == runtime, mode == 0700) << std::oct << mode;
  }
  // A private sub-folder left too open is closed again before use.
  ASSERT_EQ(chmod(runtime.c_str(), 0755), 0);
  std::string dir = NamedMutex::LockDir();
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  int err = -1;
  auto m = NamedMutex::Create("PrivateCheck2", &err);
  ASSERT_TRUE(m);
  struct stat st {};
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  chmod(runtime.c_str(), 0755);
}

// Two pipes set the order: the child takes the name and writes y, then blocks in read until the
// parent has seen the name as held and sends a byte. The child leaves through _exit so that it
// does not run the rest of the test program.
TEST(NamedMutex, AnotherProcessHoldingTheNameIsReported) {
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int err = -1;
    auto m = NamedMutex::Create("QuorvidForAutoCAD", &err);
    char c = (m && err == 0) ? 'y' : 'n';
    if (write(toParent[1], &c, 1) != 1) _exit(2);
    if (read(toChild[0], &c, 1) != 1) _exit(3);  // hold until the parent has looked
    m.reset();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  int err = -1;
  auto m = NamedMutex::Create("QuorvidForAutoCAD", &err);
  ASSERT_TRUE(m);
  EXPECT_EQ(err, plat::kErrorAlreadyExists);
  EXPECT_FALSE(m->Held());

  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  // Waiting for the child comes before TryAcquire; without it the parent could try while the child
  // still holds the lock.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The holder is gone, so the name can be taken now.
  EXPECT_TRUE(m->TryAcquire());
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

}  // namespace

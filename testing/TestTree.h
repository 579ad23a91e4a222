#pragma once
// A temporary copy of the installation tree for one test.
#include <string>
#include <vector>

namespace nvx::test {

class TestTree {
 public:
  TestTree();  // copies $NVX_ROOT (the kernel, lib, the ini files and module folders)
  ~TestTree();
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Config() const { return root_ + "/System/Config"; }
  std::string RuntimeDir() const { return runtime_; }
  // $TMPDIR of the kernels a test starts: where they fall back to when the runtime folder is unfit.
  std::string TempDir() const { return base_ + "/tmp"; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Waits until the file holds the text; false after the time-out.
  bool WaitForText(const std::string& relative, const std::string& text, int timeoutMs) const;
  void Remove(const std::string& relative) const;
  // Copies a test module (file name without suffix) into a folder of the tree.
  void AddModule(const std::string& name, const std::string& folder) const;
  static std::string ModulePath(const std::string& name);
  // Starts the kernel's services with this tree as root, printing into an
  // emptied PrintRecorder; StopKernel unloads every module and stops them.
  bool StartKernel() const;
  static void StopKernel();

 private:
  std::string base_;
  std::string root_;
  std::string runtime_;
};

// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
// Whether the lines hold these pieces in this order (each a substring of a later line).
bool InOrder(const std::string& text, const std::vector<std::string>& pieces, std::string* missing = nullptr);

}  // namespace nvx::test

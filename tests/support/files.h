// Files and folders of the tests' own. Each call throws std::runtime_error when the system refuses it, so
// a test fails where its set-up did, not later on what it could not read.
#pragma once

#include <filesystem>
#include <string>

#include "bytes.h"

void write_file(const std::filesystem::path& path, const Bytes& bytes);
void write_text_file(const std::filesystem::path& path, const std::string& text);
Bytes read_file(const std::filesystem::path& path);
std::string read_text_file(const std::filesystem::path& path);

// A new folder of its own under /tmp, named after prefix; removed with all it holds when this ends.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The working folder for as long as this lives; the one before it comes back at the end, even when it has
// been renamed meanwhile.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    int previous_;
};

// A scratch folder made the working folder: what a test that writes files beside it mostly wants.
struct FreshWorkingFolder {
    explicit FreshWorkingFolder(const std::string& prefix) : scratch(prefix), inside(scratch.path()) {}
    const std::filesystem::path& path() const { return scratch.path(); }

    ScratchFolder scratch;
    WorkingFolder inside;
};

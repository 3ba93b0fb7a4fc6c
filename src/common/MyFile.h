#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ObjectCodec.h"

namespace plat {
class Files;
}

namespace mofu {

// A file of serialised objects in the app's private storage folder: one value, or several appended one
// after another. Each operation opens and closes the file. A failure to write or read (also damaged
// content) is logged and reaches the caller as MyFile::Error.
class MyFile {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The name is taken inside the storage folder; a name that would leave it (absolute, "..") is
    // refused with Error, and so is a missing storage folder (null files).
    MyFile(const std::string& fileName, std::shared_ptr<plat::Files> files);

    void write_new(const FileValue& value);
    void write_append(const FileValue& value);
    // None when the file does not exist; otherwise the first object in it.
    std::optional<FileValue> read() const;
    // Every object in the file, in the order written (empty when it does not exist).
    std::vector<FileValue> readAll() const;
    void _delete();
    bool exists() const;

    const std::string& path() const { return path_; }

private:
    void writeBytes(const std::string& bytes, const char* operation);
    std::string readBytes(const char* operation) const;
    [[noreturn]] void fail(const char* operation, const std::string& detail) const;

    std::shared_ptr<plat::Files> files_;
    std::string path_;
};

}  // namespace mofu

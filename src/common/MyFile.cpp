/*
 * Stores encoded values in one file below the app's storage folder. The constructor checks the
 * name and fixes the path; reads and writes then go through readBytes and writeBytes, where a
 * refusal becomes a logged exception by way of fail. Encoded values simply follow one another, so
 * appending and reading them all need no count or index.
 */
#include "common/MyFile.h"

#include "kilnkit/core/Log.h"
#include "platform/Files.h"

namespace mofu {
namespace {

constexpr const char* kLogName = "MyFile";

// Compares whole path parts, split at either kind of slash: "a/../b" is refused, while "a..b" is
// an ordinary name. The empty test must come first because front() needs a character.
bool escapesFolder(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return true;
    std::size_t from = 0;
    while (from <= name.size()) {
        std::size_t cut = name.find_first_of("/\\", from);
        const std::string part = name.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        if (part == "..") return true;
        if (cut == std::string::npos) break;
        from = cut + 1;
    }
    return false;
}

}  // namespace

MyFile::MyFile(const std::string& fileName, std::shared_ptr<plat::Files> files)
    : files_(std::move(files)) {
    // Throwing here means no MyFile exists with a null files_, which is why the other methods use
    // it unchecked.
    if (!files_) fail("MyFile()", "保存フォルダが設定されていません: " + fileName);
    if (escapesFolder(fileName)) fail("MyFile()", "保存フォルダの外の名前です: " + fileName);
    path_ = files_->storagePath(fileName);
}

void MyFile::fail(const char* operation, const std::string& detail) const {
    Log::logError(kLogName, std::string(operation) + " @ " + detail);
    throw Error(std::string(operation) + ": " + detail);
}

void MyFile::writeBytes(const std::string& bytes, const char* operation) {
    if (!files_->writeAtomic(path_, bytes)) fail(operation, "書き込めません: " + path_);
}

std::string MyFile::readBytes(const char* operation) const {
    auto bytes = files_->readAll(path_);
    if (!bytes) fail(operation, "読み込めません: " + path_);
    return std::move(*bytes);
}

void MyFile::write_new(const FileValue& value) { writeBytes(ObjectCodec::encode(value), "write_new()"); }

void MyFile::write_append(const FileValue& value) {
    // Appending rewrites the whole file, so its cost grows with the content; a missing file starts
    // as empty bytes.
    std::string bytes = exists() ? readBytes("write_append()") : std::string();
    ObjectCodec::write(bytes, value);
    writeBytes(bytes, "write_append()");
}

std::optional<FileValue> MyFile::read() const {
    if (!exists()) return std::nullopt;
    const std::string bytes = readBytes("read()");
    // Codec errors are turned into Error, so callers handle one type. Only the first object is
    // decoded, so damage further on goes unnoticed here.
    try {
        ObjectCodec::Reader reader(bytes);
        return reader.next();
    } catch (const ObjectCodecError& e) {
        fail("read()", std::string("壊れたファイルです: ") + e.what());
    }
}

std::vector<FileValue> MyFile::readAll() const {
    std::vector<FileValue> out;
    if (!exists()) return out;
    const std::string bytes = readBytes("readAll()");
    try {
        ObjectCodec::Reader reader(bytes);
        while (!reader.atEnd()) out.push_back(reader.next());
    } catch (const ObjectCodecError& e) {
        // One damaged object fails the whole call; the values decoded before it are discarded.
        fail("readAll()", std::string("壊れたファイルです: ") + e.what());
    }
    return out;
}

void MyFile::_delete() {
    // Deleting a file that does not exist succeeds silently.
    if (exists() && !files_->remove(path_)) fail("_delete()", "削除できません: " + path_);
}

bool MyFile::exists() const { return files_->exists(path_); }

}  // namespace mofu

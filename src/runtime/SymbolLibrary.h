#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SymbolDef.h"

namespace rt {

class BitmapData;
class DisplayObject;
class MovieClip;

// Bad library data: the message names the file and the symbol (and the child) at fault.
class LibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The editor-drawn clips, built by class name. Symbols come from JSON files (one per group of clips, see
// assets/library/README.md); game classes register a constructor for a symbol so that the symbol's
// instances, nested ones included, are made as that class. Pictures come from a bitmap provider; a
// missing picture leaves an empty Bitmap carrying the asset name and is recorded in missingBitmaps().
class SymbolLibrary {
public:
    using BitmapProvider = std::function<std::shared_ptr<BitmapData>(const std::string& name)>;
    using ClassFactory = std::function<std::shared_ptr<MovieClip>()>;

    // Each throws LibraryError on bad data; nothing of a bad file is kept.
    void loadText(std::string_view json, const std::string& fileName);
    void loadFile(const std::string& path);
    // Every *.json file of the folder in name order, then validate().
    void loadDirectory(const std::string& folder);
    // Checks what no single file can: children naming unknown symbols, symbols nesting themselves.
    void validate() const;

    bool hasSymbol(std::string_view name) const;
    std::shared_ptr<const SymbolDef> symbol(std::string_view name) const;
    std::vector<std::string> symbolNames() const;

    // The factory makes the game class; it may build itself from the symbol in its constructor
    // (MovieClip(symbol)); otherwise the library builds it after the factory returns.
    void registerClass(const std::string& symbol, ClassFactory factory);
    bool hasClass(std::string_view symbol) const;

    // A new instance: the registered class, else a plain clip. Null when the symbol is unknown and no
    // class is registered for it.
    std::shared_ptr<MovieClip> create(std::string_view symbol);
    template <class T>
    std::shared_ptr<T> createAs(std::string_view symbol) {
        return std::dynamic_pointer_cast<T>(create(symbol));
    }
    // Makes an existing clip an instance of the symbol (used by MovieClip(symbol)). False, with a
    // warning, when the symbol is unknown.
    bool buildInto(MovieClip& clip, std::string_view symbol);

    void setBitmapProvider(BitmapProvider provider) { bitmaps_ = std::move(provider); }
    // The named picture from the provider, or null.
    std::shared_ptr<BitmapData> bitmap(const std::string& name);
    const std::set<std::string>& missingBitmaps() const { return missingBitmaps_; }

private:
    std::shared_ptr<DisplayObject> makeChild(const SymbolDef& owner, const ChildSpec& spec);

    std::map<std::string, std::shared_ptr<const SymbolDef>, std::less<>> symbols_;
    std::map<std::string, ClassFactory, std::less<>> classes_;
    BitmapProvider bitmaps_;
    std::set<std::string> missingBitmaps_;
    int depth_ = 0;
};

}  // namespace rt

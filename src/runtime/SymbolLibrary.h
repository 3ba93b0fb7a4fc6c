#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/LibraryParser.h"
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

// A child that a game class looks up, for the class-to-library check: instance names below the clip
// joined by "/" or ".", and the frames of the class's own timeline on which the code looks (from 0 = the
// first, to 0 = the last). Names below the first must be on every frame of the clip that holds them.
// Classes list theirs as `static constexpr rt::PartRef PARTS[]`.
struct PartRef {
    std::string_view path;
    int from = 0;
    int to = 0;
};

// The looks of a key or a setting applied to an object (missing values left alone).
void applyLooks(DisplayObject& object, const KeyValues& looks);

// The editor-drawn clips, built by class name. Symbols come from JSON files (one per group of clips, see
// assets/library/README.md); game classes register a constructor for a symbol so that the symbol's
// instances, nested ones included, are made as that class. Pictures come from a bitmap provider; a
// missing picture leaves an empty Bitmap carrying the asset name and is recorded in missingBitmaps().
class SymbolLibrary {
public:
    using BitmapProvider = std::function<std::shared_ptr<BitmapData>(const std::string& name)>;
    using ClassFactory = std::function<std::shared_ptr<MovieClip>()>;

    SymbolLibrary();
    ~SymbolLibrary();

    // Each throws LibraryError on bad data; nothing of a bad file is kept. A symbol "like" a template
    // that is not loaded yet waits for it.
    void loadText(std::string_view json, const std::string& fileName);
    void loadFile(const std::string& path);
    // Every *.json file of the folder in name order, then validate(). A bad file is left out and the
    // others are loaded; the error names every problem found.
    void loadDirectory(const std::string& folder);
    // Checks what no single file can: templates and nested symbols that do not exist, symbols nesting
    // themselves or nesting too deep, instances that would build too many objects, settings that name
    // no part. Iterative, so a long chain of symbols costs no stack. Building checks the nesting and the
    // object counts on its own and builds nothing while they fail.
    void validate() const;

    bool hasSymbol(std::string_view name) const;
    std::shared_ptr<const SymbolDef> symbol(std::string_view name) const;
    std::vector<std::string> symbolNames() const;

    // The factory makes the game class; it may build itself from the symbol in its constructor
    // (MovieClip(symbol)); otherwise the library builds it after the factory returns. `parts` are the
    // children the class looks up (see checkParts).
    void registerClass(const std::string& symbol, ClassFactory factory, std::vector<PartRef> parts = {});
    bool hasClass(std::string_view symbol) const;
    std::vector<std::string> classNames() const;
    // What is wrong with the parts a class declared: each line names the class and the child.
    std::vector<std::string> checkParts(std::string_view symbol) const;

    // A new instance: the registered class, else a plain clip. Null when the symbol is unknown and no
    // class is registered for it.
    std::shared_ptr<MovieClip> create(std::string_view symbol);
    template <class T>
    std::shared_ptr<T> createAs(std::string_view symbol) {
        return std::dynamic_pointer_cast<T>(create(symbol));
    }
    // Makes an existing clip an instance of the symbol (used by MovieClip(symbol)). False, with a
    // warning, when the symbol is unknown or the library nests too deep or builds too much.
    bool buildInto(MovieClip& clip, std::string_view symbol);

    void setBitmapProvider(BitmapProvider provider) { bitmaps_ = std::move(provider); }
    // The named picture from the provider, or null.
    std::shared_ptr<BitmapData> bitmap(const std::string& name);
    const std::set<std::string>& missingBitmaps() const { return missingBitmaps_; }

    // Where "sound:<effect>" frame actions go; the game installs its sound manager here.
    using SoundPlayer = std::function<void(const std::string& effect)>;
    void setSoundPlayer(SoundPlayer player) { sound_ = std::move(player); }
    void playSound(const std::string& effect) const {
        if (sound_) sound_(effect);
    }

    // Parts that code looked up and did not find ("<symbol>: <path>"), see MovieClip::part.
    void recordMissingPart(std::string what) { missingParts_.insert(std::move(what)); }
    const std::set<std::string>& missingParts() const { return missingParts_; }

private:
    struct Pending {
        std::string file;
        std::string like;
        SymbolSource source;
    };
    struct ClassEntry {
        ClassFactory factory;
        std::vector<PartRef> parts;
    };
    using Symbols = std::map<std::string, std::shared_ptr<const SymbolDef>, std::less<>>;
    using Sources = std::map<std::string, SymbolSource, std::less<>>;

    // Builds the waiting symbols whose templates are there, adding their names to `resolved`.
    void resolvePending(std::vector<std::string>& resolved);
    void validateStructure() const;
    void validateSettings() const;
    bool ensureValid();
    std::shared_ptr<DisplayObject> makeChild(const SymbolDef& owner, const ChildSpec& spec);

    Symbols symbols_;
    Sources sources_;
    std::map<std::string, Pending, std::less<>> pending_;
    // Templates above each derived symbol, so a chain built in parts still counts from its top.
    std::map<std::string, int, std::less<>> likeDepth_;
    long templateChildren_ = 0;  // children the derived symbols hold, their templates' included
    std::map<std::string, ClassEntry, std::less<>> classes_;
    BitmapProvider bitmaps_;
    SoundPlayer sound_;
    std::set<std::string> missingBitmaps_;
    std::set<std::string> missingParts_;
    bool dirty_ = false;     // changed since the last validation
    std::string broken_;     // why the last validation failed ("" when it passed)
    int depth_ = 0;
};

}  // namespace rt

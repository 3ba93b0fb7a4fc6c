#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/Browser.h"

namespace plat {

// Hands http(s) addresses to the desktop's opener (xdg-open) as a single argument, without a shell.
// Other schemes are refused, so nothing that looks like an option or a local file reaches the opener.
class XdgBrowser final : public Browser {
public:
    explicit XdgBrowser(std::string opener = "xdg-open");
    ~XdgBrowser() override;
    XdgBrowser(const XdgBrowser&) = delete;
    XdgBrowser& operator=(const XdgBrowser&) = delete;

    void openUrl(const std::string& url) override;
    // The opener exists (a path, or a program found on PATH) and may be run.
    bool canOpen() const override;
    // Waits for every opener started so far (tests; the destructor only reaps finished ones).
    void waitForOpeners();

private:
    void reap(bool block);

    std::string opener_;
    std::vector<pid_t> children_;
};

}  // namespace plat

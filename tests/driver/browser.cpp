// browser.cpp -- the web page served from this machine and opened in Chromium as a player opens
// it, kiosk-style over the whole screen
#include "driver.h"

#include <stdlib.h>

const char PAGE_CAPTION[] = "Quorbilatrixon - Chromium";

Launch page_server(const std::string &site)
{
    Launch server;
    // Port 0: the server takes a free one and names it on its first line.
    server.args = {"python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site};
    return server;
}

int served_port(const std::string &server_output)
{
    std::string text = file_text(server_output);
    size_t at = text.find(" port ");
    return at == std::string::npos ? 0 : atoi(text.c_str() + at + 6);
}

// With no window manager to make the kiosk window cover the screen, it is given the screen's
// place and size. The network is closed, so nothing is fetched in the background; the log
// gathers the page's console.
Launch browser_launch(const std::string &url, const std::string &profile)
{
    int w = 0, h = 0;
    screen_size(&w, &h);
    Launch browser;
    browser.args = {"chromium", "--no-sandbox", "--test-type", "--kiosk", "--window-position=0,0",
                    "--window-size=" + std::to_string(w) + "," + std::to_string(h), "--disable-gpu",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--no-first-run", "--no-default-browser-check", "--disable-quic",
                    "--password-store=basic", "--user-data-dir=" + profile, "--enable-logging=stderr",
                    "--v=0", url};
    return browser;
}

#!/usr/bin/env bash
# firefox_test.sh -- the web page in Debian's Firefox ESR, as web_test.sh plays it in Chromium:
# the site built once from a clean clone of the last commit (web_test.sh checks that a second
# build gives the same zip), served on 127.0.0.1 with probe.js; then on the X screen in DISPLAY,
# with no sound device, the end-to-end robot finds the page's menu equal to the Linux program's,
# plays a whole round with the name typed and the table read, ends the game with EXIT, finds the
# row again after the browser is closed and opened again on the same profile, and fills the
# screen by SCREEN MODE, leaves full screen by the browser's Esc and fills it again. No error may
# come on the page's console, and the server may answer no request with a failure.
# Screenshots: OUTPUT_DIR/e2e.
#
# Usage: firefox_test.sh E2E_TEST XDRIVE SOURCE_DIR OUTPUT_DIR
# Needs what page_lib.sh says; firefox-esr comes from Debian's package of that name.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e=${1:?usage: firefox_test.sh E2E_TEST XDRIVE SOURCE_DIR OUTPUT_DIR}
xdrive=${2:?usage: firefox_test.sh E2E_TEST XDRIVE SOURCE_DIR OUTPUT_DIR}
shift 2
# shellcheck source=page_lib.sh
. "$here/page_lib.sh" "$e2e" "$@"
command -v firefox-esr > /dev/null || fail "no firefox-esr (Debian package firefox-esr)"

build_site
serve_site

# Firefox's kiosk mode asks the window manager for full screen, and so does the page's full
# screen: on a desktop without one, the window keeps a size of Firefox's choosing and the page
# never fills the screen. openbox stands in for the player's desktop.
wm=$("$xdrive" manager) || fail "openbox did not start"
stop_at_end+=("$wm")

# A fresh profile in the output folder, as a player's first start makes one, with only what a
# first start would show or fetch turned off: the welcome and what's-new pages, the default
# browser question, telemetry, studies and crash reports, updates of the browser, its add-ons
# and its lists (safe browsing, remote settings, plug-ins, search engines, region), the
# connectivity and captive portal checks, speculative connections, web push and what the new
# tab page fetches. The network is closed, and nothing may wait on it: a start under strace
# connects to the test's server alone. The page's console goes to standard output, into the log; its home
# is the output folder, so that nothing of the browser lands in the real one.
profile=$out/profile
log=$out/browser.log
mkdir -p "$profile" "$out/home"
cat > "$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("toolkit.startup.max_resumed_crashes", -1);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.warnOnQuit", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("toolkit.telemetry.archive.enabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("toolkit.telemetry.shutdownPingSender.enabled", false);
user_pref("toolkit.telemetry.newProfilePing.enabled", false);
user_pref("toolkit.telemetry.firstShutdownPing.enabled", false);
user_pref("app.normandy.enabled", false);
user_pref("app.shield.optoutstudies.enabled", false);
user_pref("messaging-system.rsexperimentloader.enabled", false);
user_pref("browser.crashReports.unsubmittedCheck.enabled", false);
user_pref("browser.tabs.crashReporting.sendReport", false);
user_pref("app.update.auto", false);
user_pref("extensions.update.enabled", false);
user_pref("extensions.getAddons.cache.enabled", false);
user_pref("extensions.systemAddon.update.enabled", false);
user_pref("extensions.blocklist.enabled", false);
user_pref("services.settings.server", "data:,#remote-settings-dummy/v1");
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("browser.safebrowsing.blockedURIs.enabled", false);
user_pref("browser.safebrowsing.provider.mozilla.updateURL", "");
user_pref("media.gmp-manager.url", "");
user_pref("media.gmp-gmpopenh264.enabled", false);
user_pref("media.gmp-widevinecdm.enabled", false);
user_pref("browser.search.update", false);
user_pref("browser.region.update.enabled", false);
user_pref("browser.region.network.url", "");
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.trr.mode", 5);
user_pref("network.prefetch-next", false);
user_pref("network.dns.disablePrefetch", true);
user_pref("network.http.speculative-parallel-limit", 0);
user_pref("browser.urlbar.speculativeConnect.enabled", false);
user_pref("browser.discovery.enabled", false);
user_pref("extensions.pocket.enabled", false);
user_pref("identity.fxaccounts.enabled", false);
user_pref("dom.push.enabled", false);
user_pref("dom.push.connection.enabled", false);
user_pref("telemetry.fog.test.localhost_port", -1);
user_pref("toolkit.telemetry.server", "");
user_pref("media.gmp-manager.updateEnabled", false);
user_pref("media.gmp-manager.chromium-update-url", "");
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("browser.newtabpage.activity-stream.showSponsored", false);
user_pref("browser.newtabpage.activity-stream.showSponsoredTopSites", false);
user_pref("browser.newtabpage.activity-stream.feeds.topsites", false);
user_pref("browser.newtabpage.activity-stream.feeds.section.topstories", false);
user_pref("browser.newtabpage.activity-stream.feeds.system.topstories", false);
user_pref("browser.newtabpage.activity-stream.feeds.telemetry", false);
user_pref("browser.newtabpage.activity-stream.telemetry", false);
user_pref("browser.newtabpage.activity-stream.discoverystream.enabled", false);
user_pref("browser.topsites.contile.enabled", false);
user_pref("devtools.console.stdout.content", true);
PREFS
# --no-remote: no other Firefox of the session is asked to open the page instead. A release
# build takes another server for its remote settings (services.settings.server, above: none)
# only with MOZ_REMOTE_SETTINGS_DEVTOOLS set; without it the first start fetches them.
cat > "$out/open_page.sh" <<SCRIPT
#!/bin/sh
exec env HOME="$out/home" MOZ_REMOTE_SETTINGS_DEVTOOLS=1 firefox-esr --kiosk --no-remote --profile "$profile" "http://127.0.0.1:$port/" >> "$log" 2>&1
SCRIPT
chmod +x "$out/open_page.sh"
play_round "Quorbilatrixon — Mozilla Firefox"
check_page_quiet
echo "web page in firefox: ok"

# Sourced by the window checks. Under the leak check, system libraries' own leaks are suppressed, and SDL
# draws with its software renderer, because Mesa's GL driver is unloaded before the check and its leaks
# could not be told apart from ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan-system.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [[ "${ASAN_OPTIONS:-}" == *detect_leaks=1* ]]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

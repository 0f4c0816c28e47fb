#!/bin/bash
# Brings a Debian 12 machine up to what the build and the tests need: the toolchains (the
# 64-bit ARM cross compiler among them), wine for both Windows builds, emscripten and the
# browsers for the page (Chromium, WebKitGTK, Firefox ESR) with the page tests' npm packages,
# the test libraries, Xvfb and the Russian locale. What is already there is left alone, so a
# second run only checks and takes about a second.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

say() { printf '[setup] %s\n' "$*"; }

packages=(
    make cmake g++ git python3
    g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    googletest libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev libcli11-dev
    emscripten chromium chromium-driver python3-selenium fonts-dejavu-core nlohmann-json3-dev python3-pil python3-websocket
    webkit2gtk-driver firefox-esr
    clang clang-format libclang-rt-14-dev
    wine wine64 wine32:i386 fonts-wine
    qemu-user g++-aarch64-linux-gnu xvfb xauth imagemagick locales util-linux librsvg2-bin
)

installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

as_root() {
    if [ "$(id -u)" -ne 0 ]; then
        say "must run as root to $*" >&2
        exit 1
    fi
}

install_packages() {
    local missing=() p
    for p in "${packages[@]}"; do
        installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    as_root "install ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        say "adding the i386 architecture"
        dpkg --add-architecture i386
    fi
    say "installing: ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# LANG=ru_RU.UTF-8 gives wine the 1251 ANSI code page the program's texts are in.
setup_locale() {
    local have
    have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z')
    if grep -qx 'ru_ru.utf8' <<<"$have" && grep -qx 'ru_ru.cp1251' <<<"$have"; then
        return 0
    fi
    as_root "generate the ru_RU locales"
    say "generating ru_RU.UTF-8 and ru_RU.CP1251"
    sed -i -E 's/^# *(ru_RU\.UTF-8 UTF-8)/\1/; s/^# *(ru_RU\.CP1251 CP1251)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >>/etc/locale.gen
    grep -q '^ru_RU.CP1251 CP1251' /etc/locale.gen || echo 'ru_RU.CP1251 CP1251' >>/etc/locale.gen
    locale-gen >/dev/null
}

# 32-bit wine needs the kernel to run i386 ELF programs. Most kernels do that natively;
# where one does not, qemu-user runs them (about a minute per wine start instead of a
# fraction of a second, so native execution always wins when it is available).
readonly i386_probe=(/usr/lib/wine/wine --version)
readonly binfmt=/proc/sys/fs/binfmt_misc
readonly qemu_entry=$binfmt/qemu-i386

# Runs the probe in a user namespace with a binfmt_misc of its own, i.e. with no
# emulator registered: tells whether the kernel itself runs i386 programs.
i386_runs_natively() {
    unshare --user --map-root-user --mount --fork sh -c \
        "mount -t binfmt_misc binfmt_misc $binfmt 2>/dev/null && [ ! -e $qemu_entry ] && $(printf '%q ' "${i386_probe[@]}")" \
        >/dev/null 2>&1
}

i386_runs() {
    timeout 120 "${i386_probe[@]}" >/dev/null 2>&1
}

qemu_interpreter() {
    local q
    for q in /usr/bin/qemu-i386-static /usr/bin/qemu-i386; do
        [ -x "$q" ] && { echo "$q"; return 0; }
    done
    return 1
}

setup_i386() {
    if [ -e "$qemu_entry" ] && [ "$(head -n1 "$qemu_entry")" = enabled ]; then
        if i386_runs_natively; then
            as_root "disable the qemu-i386 entry"
            say "the kernel runs i386 natively: disabling the qemu-i386 binfmt entry" \
                "(re-enable: echo 1 > $qemu_entry)"
            echo 0 >"$qemu_entry"
        fi
    fi
    i386_runs && return 0

    as_root "register qemu-i386"
    if ! mountpoint -q "$binfmt"; then
        say "mounting binfmt_misc"
        mount -t binfmt_misc binfmt_misc "$binfmt"
    fi
    if [ -e "$qemu_entry" ]; then
        say "enabling the qemu-i386 binfmt entry"
        echo 1 >"$qemu_entry"
    else
        local interp
        interp=$(qemu_interpreter) || { say "no qemu-i386 found" >&2; exit 1; }
        say "the kernel does not run i386 programs: registering $interp"
        # The kernel decodes the \x escapes itself; F opens the emulator now, so it
        # serves inside chroots and namespaces too.
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$interp"':OCF' \
            >"$binfmt/register"
    fi
    i386_runs || { say "i386 programs still do not run" >&2; exit 1; }
}

# The page's tests take axe-core and puppeteer-core from the npm registry, at the versions
# tests/web/package-lock.json pins; installed again only when the lock changes.
setup_npm() {
    local dir stamp
    dir=$(dirname "$(readlink -f "$0")")/../tests/web
    stamp=$dir/node_modules/.vibconv-lock
    cmp -s "$dir/package-lock.json" "$stamp" && return 0
    if ! command -v npm >/dev/null; then
        as_root "install nodejs and npm"
        say "installing nodejs and npm"
        apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
    fi
    say "installing the page tests' npm packages"
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$dir/package-lock.json" "$stamp"
}

install_packages
setup_npm
setup_locale
setup_i386
say "ready"

# What scripts/cross.sh, scripts/crossbuild.sh, scripts/armmachine.sh and scripts/package.sh
# --arch share, sourced with $top set:
#   arm_setup ARCH   installs the cross tools, makes the target's Debian root if it is not there
#                    and sets arch, triplet, qemu, sysroot and build (build-ARCH/, or
#                    $SORBENIX_CROSS_BUILD)
#   arm_build [TARGET...]   the cross build, Release, in $build
# The root is extracted without running any of its scripts, from the Debian sources this
# machine's apt uses, into ~/.cache/sorbenix/cross/ARCH (or under $XDG_CACHE_HOME), kept between
# runs and worktrees and made again when its package list or its sources change; its packages
# are entered in its dpkg database (scripts/register-debs.sh).

# The target packages the root holds: the build's libraries and headers (the Wayland compositor
# too, or the phone's window server would be left out of the build), and what the package check
# (dbus-daemon: the package depends on it) and the fonts of the screenshots need.
arm_root_packages=(libc6-dev libstdc++-12-dev qt6-base-dev libqt6dbus6 libqt6network6 libqt6test6
  qt6-qpa-plugins qt6-wayland-dev qt6-wayland libqt6opengl6-dev qt6-declarative-dev
  qt6-base-private-dev libxkbcommon-dev libgl-dev libglx-dev libegl-dev libopengl-dev
  fonts-dejavu-core dbus-daemon)

# The machine's apt entries of this Debian release (SUITE, SUITE-updates, SUITE-security) that
# serve ARCH, as one-line entries: /etc/apt/sources.list and the .list and .sources (deb822)
# files of /etc/apt/sources.list.d, the only ones apt itself reads.
apt_debian_sources() {
  local suite=$1 target=$2 file files=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v suite="$suite" -v target="$target" '
    function wanted(s) { return s == suite || s == suite "-updates" || s == suite "-security" }
    function serves(list,   n, a, i) {
      if (list == "") return 1
      n = split(list, a, /[ ,]+/)
      for (i = 1; i <= n; i++) if (a[i] == target) return 1
      return 0
    }
    function emit(uri, s, components, key,   line) {
      if (!wanted(s) || uri !~ /^(https?|file):/) return
      line = "deb " (key ~ /^\// ? "[signed-by=" key "] " : "") uri " " s " " components
      if (!(line in seen)) { seen[line] = 1; print line }
    }
    function flush(   nu, u, ns, s, i, j) {
      if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no" && serves(archs)) {
        nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
        for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
          if (u[i] != "" && s[j] != "") emit(u[i], s[j], components, key)
      }
      types = uris = suites = components = enabled = archs = key = ""
    }
    FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
    /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { flush(); next }
    deb822 && /^[ \t]/ { next }
    deb822 {
      field = tolower($0); sub(/:.*/, "", field)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
      if (field == "types") types = value
      else if (field == "uris") uris = value
      else if (field == "suites") suites = value
      else if (field == "components") components = value
      else if (field == "enabled") enabled = value
      else if (field == "architectures") archs = value
      else if (field == "signed-by") key = value
      next
    }
    $1 == "deb" {
      line = $0; sub(/#.*/, "", line); sub(/[ \t]+$/, "", line); sub(/^[ \t]*deb[ \t]+/, "", line)
      options = ""
      if (substr(line, 1, 1) == "[" && (shut = index(line, "]")) > 0) {
        options = substr(line, 2, shut - 2)
        line = substr(line, shut + 1); sub(/^[ \t]+/, "", line)
      }
      n = split(line, w, /[ \t]+/)
      if (n < 3) next
      archs = key = ""
      m = split(options, o, /[ \t]+/)
      for (i = 1; i <= m; i++) {
        if (o[i] ~ /^arch=/) { archs = o[i]; sub(/^arch=/, "", archs) }
        if (o[i] ~ /^signed-by=/) { key = o[i]; sub(/^signed-by=/, "", key) }
      }
      components = w[3]; for (i = 4; i <= n; i++) components = components " " w[i]
      if (serves(archs)) emit(w[1], w[2], components, key)
      archs = key = ""
    }
    END { flush() }
  ' "${files[@]}"
}

# arm_root DIR ARCH PACKAGE...: makes DIR an extracted Debian root of ARCH holding the packages
# and what they depend on, unless the one there was made from the same list and sources. DIR is
# a link to DIR.HASH of that list, swapped in one rename when the list changes: a build that
# reads the root meanwhile (a second worktree, a parallel ./test) never sees half of one, and
# another run that makes it is waited for.
arm_root() {
  local dir=$1 target=$2 suite sources=() wanted real
  shift 2
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$suite" ] || { echo "cross: /etc/os-release names no Debian release" >&2; return 1; }
  mapfile -t sources < <(apt_debian_sources "$suite" "$target")
  if [ ${#sources[@]} -eq 0 ]; then
    echo "cross: the apt sources of this machine have no entry for $suite" >&2
    return 1
  fi
  wanted=$(printf '%s\n' "suite $suite $target" "${sources[@]}" "$@" \
    "$(sha256sum <"$top/scripts/register-debs.sh")")
  real=$dir.$(echo "$wanted" | sha256sum | cut -c1-16)
  mkdir -p "$(dirname "$dir")"
  (
    flock 9
    if [ "$(readlink "$dir" 2>/dev/null)" = "${real##*/}" ] && [ -f "$real/.complete" ]; then
      exit 0
    fi
    rm -rf "$real"
    echo "cross: extracting a $suite $target root into $real from:"
    printf '  %s\n' "${sources[@]}"
    mmdebstrap --quiet --mode=root --variant=extract --architectures="$target" \
      --include="$(IFS=,; echo "$*")" \
      --extract-hook="\"$top/scripts/register-debs.sh\" \"\$1\"" \
      "$suite" "$real" "${sources[@]}" </dev/null || { rm -rf "$real"; exit 1; }
    echo "$wanted" >"$real/.complete"
    [ -L "$dir" ] || rm -rf "$dir"
    ln -sfn "${real##*/}" "$dir.link"
    mv -T "$dir.link" "$dir"
    for old in "$dir".*; do
      [ "$old" = "$real" ] || [ "$old" = "$dir.lock" ] || rm -rf "$old"
    done
  ) 9>"$dir.lock"
}

# Fonts as this machine renders them: fontconfig's choices (hinting, sub-pixel order, bitmap
# fonts) are links in /etc/fonts/conf.d that its package's script makes, which an extracted
# root never runs; the root ROOT takes this machine's links to the files it has too.
arm_fonts() {
  local root=$1 link target
  for link in /etc/fonts/conf.d/*.conf; do
    [ -L "$link" ] || continue
    target=$(readlink "$link")
    case $target in
      /*) [ -f "$root$target" ] || continue ;;
      *) [ -f "$root/etc/fonts/conf.d/$target" ] || continue ;;
    esac
    [ -e "$root/etc/fonts/conf.d/${link##*/}" ] ||
      ln -s "$target" "$root/etc/fonts/conf.d/${link##*/}"
  done
}

# Links of an extracted root that name an absolute path (libz.so -> /lib/TRIPLET/libz.so.1)
# point at this machine's own /lib when the root is a sysroot; the linker would then pass over
# them and take the static library beside them, and the program would embed it. They are made
# relative, to the same file in the root.
arm_relink() {
  local root=$1 link target
  find "$root/usr/lib" "$root/lib" -xdev -type l -lname '/*' 2>/dev/null | while read -r link; do
    target=$(readlink "$link")
    [ -e "$root$target" ] || continue
    ln -sfn "$(realpath -s --relative-to="$(dirname "$link")" "$root$target")" "$link"
  done
}

arm_setup() {
  arch=$1
  case $arch in
    armel) triplet=arm-linux-gnueabi ;;
    armhf) triplet=arm-linux-gnueabihf ;;
    *) echo "cross: no such architecture: $arch (armel or armhf)" >&2; return 2 ;;
  esac
  qemu=qemu-arm
  "$top/scripts/setup.sh" $(arm_tools "$arch")
  sysroot=${XDG_CACHE_HOME:-$HOME/.cache}/sorbenix/cross/$arch
  build=${SORBENIX_CROSS_BUILD:-$top/build-$arch}
  arm_root "$sysroot" "$arch" "${arm_root_packages[@]}"
  (
    flock 9
    arm_fonts "$sysroot"
    arm_relink "$sysroot"
  ) 9>"$sysroot.lock"
}

# arm_tools ARCH: the machine's packages that arm_setup installs.
arm_tools() {
  echo mmdebstrap qemu-user "crossbuild-essential-$1" dpkg-dev
}

arm_build() {
  SORBENIX_BUILD=$build SORBENIX_BUILD_TYPE=Release SORBENIX_TARGETS="$*" "$top/scripts/build.sh" \
    -U '*_LIBRARY_RELEASE' -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-arm.cmake" \
    -DSORBENIX_SYSROOT="$sysroot" -DSORBENIX_TRIPLET="$triplet" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
}

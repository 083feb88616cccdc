#!/usr/bin/env bash
# The upgrade from a package of an earlier build, whose desktop entry,
# metainfo and icons were named ru.labwork.branching: made here from the new
# package (its files under the old name, version 1.0-1), installed, then
# upgraded to the new package, which must leave none of the old files and
# all of its own. For the .deb into this system (as root), for the RPM into
# a scratch root.
#   package_upgrade.sh NEW.deb NEW.rpm
set -u
deb=$(realpath "$1")
rpm=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/check.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
old_id=ru.labwork.branching

# A package's tree renamed to the old id.
rename_tree() { # root new-id
    find "$1" -depth -name "$2.*" | while read -r path; do
        mv "$path" "$(dirname "$path")/$old_id.${path##*/$2.}"
    done
}
new_id=$(dpkg-deb -c "$deb" | sed -n 's|.*/usr/share/applications/\(.*\)\.desktop$|\1|p')
check "the new package's id is not the old one (got $new_id)" test -n "$new_id" -a "$new_id" != "$old_id"

# The .deb: repacked at version 1.0-1 under the old id.
tree="$scratch/deb"
dpkg-deb -R "$deb" "$tree"
rename_tree "$tree" "$new_id"
sed -i 's/^Version: .*/Version: 1.0-1/' "$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$tree" "$scratch/old.deb" >/dev/null
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$scratch/old.deb" >/dev/null 2>&1
check "the earlier build's .deb installs its entry as $old_id" test -f "/usr/share/applications/$old_id.desktop"
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >/dev/null 2>&1
check "the new .deb upgrades it" test "$(dpkg-query -W -f='${Version}' branching)" = "$(dpkg-deb -f "$deb" Version)"
left=$(find /usr/share -name "$old_id.*" | xargs)
check "and leaves none of the old id's files (left: $left)" test -z "$left"
check "but its own entry, metainfo and icons" test -f "/usr/share/applications/$new_id.desktop" \
    -a -f "/usr/share/metainfo/$new_id.metainfo.xml" -a -f "/usr/share/icons/hicolor/scalable/apps/$new_id.svg"
DEBIAN_FRONTEND=noninteractive apt-get purge -y branching >/dev/null 2>&1

# The RPM: rebuilt from the new one's files at version 1.0-1 under the old id.
tree="$scratch/rpm-tree"
rpm --root "$scratch/unpacked" --initdb
rpm --root "$scratch/unpacked" --nodeps --force-debian --noscripts -i "$rpm"
mkdir -p "$tree"
cp -a "$scratch/unpacked/usr" "$tree/"
rename_tree "$tree" "$new_id"
# rpmbuild's description of the earlier package.
cat >"$scratch/earlier-build" <<EOF
Name: branching
Version: 1.0
Release: 1
Summary: an earlier build, for the upgrade test
License: MIT
BuildArch: x86_64
AutoReqProv: no
%description
An earlier build of branching, for the upgrade test.
%install
cp -a "$tree/." %{buildroot}/
%files
$(cd "$tree" && find . -type f -o -type l | sed 's|^\.||')
EOF
rpmbuild -bb --define "_topdir $scratch/rpmbuild" --define '_build_id_links none' --define '__strip /bin/true' \
    "$scratch/earlier-build" >/dev/null 2>&1
old_rpm=$(find "$scratch/rpmbuild/RPMS" -name '*.rpm' | head -n1)
check "an RPM of the earlier build is made" test -n "$old_rpm"
root="$scratch/root"
rpm --root "$root" --initdb
rpm --root "$root" --nodeps --force-debian -i "$old_rpm"
check "the earlier build's RPM installs its entry as $old_id" test -f "$root/usr/share/applications/$old_id.desktop"
rpm --root "$root" --nodeps --force-debian -U "$rpm"
check "the new RPM upgrades it" test "$(rpm --root "$root" -q --qf '%{VERSION}' branching)" = \
    "$(rpm -qp --qf '%{VERSION}' "$rpm" 2>/dev/null)"
left=$(find "$root/usr/share" -name "$old_id.*" | sed "s|^$root||" | xargs)
check "and leaves none of the old id's files (left: $left)" test -z "$left"
check "but its own entry" test -f "$root/usr/share/applications/$new_id.desktop"
report_checks

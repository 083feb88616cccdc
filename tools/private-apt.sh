# Sourced by the scripts that fetch Debian packages without touching this
# machine's package state: apt runs under a configuration of its own, with the
# machine's keys, an empty package database, and everything it writes in DIR.
#
#   private_apt DIR SOURCELIST SOURCEPARTS [apt.conf line]...
#
# writes DIR/apt.conf with the extra lines given and exports APT_CONFIG.
private_apt() {
    local dir=$1 sourcelist=$2 sourceparts=$3
    shift 3
    mkdir -p "$dir/state/lists/partial" "$dir/cache/archives/partial" "$dir/preferences.d"
    : >"$dir/status"
    {
        cat <<EOF
APT::Sandbox::User "root";
Dir::State "$dir/state/";
Dir::State::status "$dir/status";
Dir::Cache "$dir/cache/";
Dir::Etc::sourcelist "$sourcelist";
Dir::Etc::sourceparts "$sourceparts";
Dir::Etc::trusted "/etc/apt/trusted.gpg";
Dir::Etc::trustedparts "/etc/apt/trusted.gpg.d";
Dir::Etc::preferences "$dir/preferences";
Dir::Etc::preferencesparts "$dir/preferences.d";
Dir::Log "$dir/log";
Debug::NoLocking "true";
EOF
        printf '%s\n' "$@"
    } >"$dir/apt.conf"
    export APT_CONFIG="$dir/apt.conf"
}

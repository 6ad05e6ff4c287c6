#!/usr/bin/env bash
# Starts the level server on 127.0.0.1 (unless one answers there already) and the game;
# a server started here is stopped when the game ends. The server also serves the web
# build's page when there is one (build-web/game/site).
#   start-game.sh --web [--host HOST]   only the server with the page, on HOST (127.0.0.1),
#                                       until Ctrl-C; it prints the address to open
set -euo pipefail
cd "$(dirname "$0")/.."
WEB=0
HOST=127.0.0.1
if [ "${1:-}" = "--web" ]; then
  WEB=1
  shift
  [ "${1:-}" = "--host" ] && { HOST="${2:?--host needs an address}"; shift 2; }
  [ -f build-web/game/site/index.html ] || { echo "no web build: run ./run.sh --web" >&2; exit 1; }
fi
SITE=()
[ -f build-web/game/site/index.html ] && SITE=(--web-dir build-web/game/site)
DATA_DIR="${VORBEL_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/vorbel}"
mkdir -p "$DATA_DIR"
PORT="${VORBEL_SERVER_PORT:-8642}"
SERVER_PID=""
stop_server() {
  if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
    echo "level server stopped"
  fi
  SERVER_PID=""
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -x build/server/vorbel-server ]; then
  if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && [ "$WEB" = 1 ]; then
    echo "something already answers on port $PORT: stop it, or choose another with VORBEL_SERVER_PORT" >&2
    exit 1
  fi
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
    # The application secret is the one the game's release endpoint is configured with;
    # the moderator key is made once at random and kept readable only by this user.
    CONF="$DATA_DIR/server-config.json"
    SECRET=$(sed -n 's/.*"release".*"secret": *"\([^"]*\)".*/\1/p' assets/Vorbel/Config/ServerConfigs.json)
    if [ ! -f "$CONF" ]; then
      (umask 077
       printf '{"appSecret":"%s","moderatorKey":"%s"}\n' "$SECRET" \
         "$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')" > "$CONF")
    fi
    # It also serves the sample promotion folder the build drew (build/promo).
    build/server/vorbel-server --host "$HOST" --port "$PORT" --db "$DATA_DIR/levels.db" --config "$CONF" \
      --promo-dir build/promo "${SITE[@]}" >>"$DATA_DIR/server.log" 2>&1 &
    SERVER_PID=$!
    echo "level server started on 127.0.0.1:$PORT (log: $DATA_DIR/server.log)"
  fi
fi

if [ "$WEB" = 1 ]; then
  [ -n "$SERVER_PID" ] || { echo "the level server was not built" >&2; exit 1; }
  echo "the game in the browser: open http://$HOST:$PORT/ (Ctrl-C stops the server)"
  [ "$HOST" = 127.0.0.1 ] || echo "(a phone must reach this machine at $HOST on port $PORT)"
  wait "$SERVER_PID"
  exit 0
fi

# The game's promotion banners come from the same local service.
export VORBEL_CROSS_URL="${VORBEL_CROSS_URL:-http://127.0.0.1:$PORT/promo/config}"

if [ -x build/app/vorbel ]; then
  status=0
  # The game talks to the service on $PORT, whichever port that is (a later --server wins).
  build/app/vorbel --server "http://127.0.0.1:$PORT" "$@" || status=$?
  exit "$status"
else
  echo "the game was not built" >&2
  exit 1
fi

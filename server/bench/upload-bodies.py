#!/usr/bin/env python3
"""Signed upload requests for server/bench/list.lua (VORBEL_REQUESTS): signs in DEVICES devices on the
server at PORT and writes, for each, one upload of the won try per variant, so that no
upload repeats another (the server answers a repeat from the stored level).

usage: upload_bodies.py PORT APP_SECRET CONTENT_FILE DEVICES VARIANTS OUT"""
import hashlib
import http.client
import json
import sys

port, secret, content_file, devices, variants, out = sys.argv[1:7]
content = json.loads(open(content_file).read())


def post(path, body):
    connection = http.client.HTTPConnection("127.0.0.1", int(port), timeout=10)
    connection.request("POST", path, body, {"Content-Type": "application/json"})
    answer = json.loads(connection.getresponse().read())
    connection.close()
    return answer


def sign(text, key):
    return hashlib.sha1((text + key).encode()).hexdigest()


sessions = []
for d in range(int(devices)):
    device = "bench-uploader-%d" % d
    login = post("/session/login", json.dumps({"facebookToken": "", "deviceId": device, "platform": 3,
                                                "checksum": sign(device, secret)}))
    sessions.append(login["data"])

# Devices take turns, so that uploads sent together come from different players: the
# server bounds the replays one player has queued.
with open(out, "w") as lines:
    for v in range(int(variants)):
        # The last filler element's rotation: a content of its own, the same shot.
        level = json.loads(json.dumps(content))
        level["elements"][-1]["rotation"] = v * 0.5
        text = json.dumps(level, separators=(",", ":"))
        for d, session in enumerate(sessions):
            body = json.dumps({"token": session["token"], "content": text, "playerName": "Uploader %d" % d},
                              separators=(",", ":"))
            lines.write("/level_auth/upload?checksum=%s\t%s\n" % (sign(body, session["secret"]), body))

#!/usr/bin/env python3
"""A small client of the level service for the drive tests: sign in, upload, list.

  level-service.py URL APP_SECRET upload CONTENT_FILE     prints the new level's id
  level-service.py URL APP_SECRET listed TYPE ID           exit 0 when ID is in list TYPE
  level-service.py URL APP_SECRET approve ID MODERATOR_KEY  approves level ID
"""
import hashlib
import json
import sys
import urllib.request


def post(url, body, key=None):
    request = urllib.request.Request(url, data=body.encode(), method="POST",
                                     headers={"Content-Type": "application/json;charset=UTF-8"})
    if key:
        request.add_header("X-Moderator-Key", key)
    with urllib.request.urlopen(request, timeout=20) as answer:
        return json.loads(answer.read())


def sha1(text):
    return hashlib.sha1(text.encode()).hexdigest()


def main():
    url, secret, what = sys.argv[1], sys.argv[2], sys.argv[3]
    if what == "upload":
        device = "drive-test-device"
        login = post(url + "/session/login", json.dumps(
            {"facebookToken": "", "deviceId": device, "platform": 3, "checksum": sha1(device + secret)},
            separators=(",", ":")))
        session = login["data"]
        content = open(sys.argv[4]).read()
        body = json.dumps({"token": session["token"], "content": content, "playerName": "User_Drive"},
                          separators=(",", ":"))
        answer = post(url + "/level_auth/upload?checksum=" + sha1(body + session["secret"]), body)
        if answer["errno"] != 0:
            sys.exit("upload refused: " + json.dumps(answer))
        print(answer["data"]["_id"])
    elif what == "listed":
        answer = post(url + "/level/list", json.dumps({"limit": 100, "type": int(sys.argv[4]), "excludes": []}))
        ids = [level["_id"] for level in answer.get("data") or []]
        sys.exit(0 if int(sys.argv[5]) in ids else "level %s is not in list %s: %s" % (sys.argv[5], sys.argv[4], ids))
    elif what == "approve":
        answer = post(url + "/tools/review", json.dumps({"levelId": int(sys.argv[4]), "approved": True,
                                                         "deleted": False}), sys.argv[5])
        if answer["errno"] != 0:
            sys.exit("approval refused: " + json.dumps(answer))


main()

"""Serves the web page in SITE on 127.0.0.1:PORT, and each FILE under
opened/NAME (NAME its base name) straight from where it lies: nothing is
written into SITE, so the folder stays fit to publish as it is.

usage: python3 serve_web.py SITE PORT [FILE...]
"""
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, opened, **kwargs):
        self.opened = opened
        super().__init__(*args, **kwargs)

    def translate_path(self, path):
        bare = path.split("?", 1)[0].split("#", 1)[0]
        if bare.startswith("/opened/"):
            name = bare[len("/opened/"):]
            # A name not given on the command line is nowhere, not in SITE.
            return self.opened.get(urllib.parse.unquote(name), "/nonexistent/" + name)
        return super().translate_path(path)

    def log_message(self, *args):
        pass


def main():
    site, port, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    # Only regular files: a folder or a FIFO named there is a file that
    # cannot be opened, as for the editor itself.
    opened = {os.path.basename(f): os.path.abspath(f) for f in files if os.path.isfile(f)}
    handler = functools.partial(Handler, directory=site, opened=opened)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()

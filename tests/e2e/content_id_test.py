"""The server-issued "Content-Id" value goes back on every later request,
and a run writes nothing under the home folder.

One launch. The start page walks through the whole story by itself: a
document that issues a value, its sub-resources and a request to another
origin, a fetch whose response replaces the value, a document whose empty
value stops the echo, a lower-case header that is not the value, and a
non-ASCII value. No XDG variable is set, so the engine itself must keep the
home folder clean."""

import os
import unittest

from e2e_harness import (OTHER_ORIGIN, START_TIMEOUT, Page, Session,
                         files_under)

# Run in order by the start page; each step's request is recorded.
START = Page("""<html><head><title>cid start</title></head><body>
<img src="/start.png"><script>
window.onload = () => { location.href = '/doc-alpha'; };
</script></body></html>""")

# Issues "alpha". Its sub-resources and a request to the other origin carry
# it; then a fetch brings "beta", and the next document is asked for.
DOC_ALPHA = Page(f"""<html><head><title>cid alpha</title>
<link rel="stylesheet" href="/alpha.css"></head><body>
<img src="/alpha.png"><script>
const pause = ms => new Promise(done => setTimeout(done, ms));
window.onload = async () => {{
  await fetch('{OTHER_ORIGIN}/other-alpha', {{mode: 'no-cors'}});
  await fetch('/issue-beta');
  await pause(500);
  await fetch('/after-beta');
  location.href = '/doc-empty';
}};
</script></body></html>""", headers=[("Content-Id", "alpha")])

# An empty value stops the echo; a lower-case name is another header.
DOC_EMPTY = Page("""<html><head><title>cid empty</title></head><body>
<img src="/empty.png"><script>
const pause = ms => new Promise(done => setTimeout(done, ms));
window.onload = async () => {
  await fetch('/lower-case');
  await pause(500);
  await fetch('/after-lower-case');
  await fetch('/issue-unicode');
  await pause(500);
  await fetch('/after-unicode');
  document.title = 'cid done';
};
</script></body></html>""", headers=[("Content-Id", "")])

UNICODE_VALUE = "h\u00e9llo-\u00fc"

PAGES = {
    "/start": START,
    "/doc-alpha": DOC_ALPHA,
    "/issue-beta": Page("beta issued", "text/plain",
                        headers=[("Content-Id", "beta")]),
    "/doc-empty": DOC_EMPTY,
    "/lower-case": Page("lower", "text/plain",
                        headers=[("content-id", "lower")]),
    "/issue-unicode": Page("unicode", "text/plain",
                           headers=[("Content-Id", UNICODE_VALUE)]),
}


class ContentIdTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.session = Session("content_id", PAGES)
        # Runs even when setting up fails.
        cls.addClassCleanup(cls.session.close)
        cls.home = cls.session.make_dir("home")
        tmp = cls.session.make_dir("tmp")
        env = {"PATH": os.environ["PATH"], "HOME": cls.home, "TMPDIR": tmp,
               "LANG": "C.UTF-8"}
        shell = cls.session.launch(env)
        try:
            window = shell.window(title="cid done", timeout=START_TIMEOUT)
            cls.session.screenshot("done")
            cls.session.press_close_button(window)
            cls.exit_code = shell.wait_exit()
        finally:
            shell.kill()
        cls.home_files = files_under(cls.home)
        cls.tmp_files = files_under(tmp)
        cls.origin = cls.session.origin
        cls.other_origin = cls.session.other_origin

    def content_ids(self, path, origin=None):
        request = (origin or self.origin).wait_for(path)
        return request.header_values("Content-Id")

    def test_no_value_before_a_response_carries_one(self):
        for path in ["/start", "/start.png", "/doc-alpha"]:
            with self.subTest(path=path):
                self.assertEqual(self.content_ids(path), [])

    def test_value_goes_on_documents_sub_resources_and_other_origins(self):
        for path in ["/alpha.css", "/alpha.png", "/issue-beta"]:
            with self.subTest(path=path):
                self.assertEqual(self.content_ids(path), [b"alpha"])
        self.assertEqual(self.content_ids("/other-alpha", self.other_origin),
                         [b"alpha"])

    def test_a_later_value_replaces_the_earlier(self):
        for path in ["/after-beta", "/doc-empty"]:
            with self.subTest(path=path):
                self.assertEqual(self.content_ids(path), [b"beta"])

    def test_an_empty_value_stops_the_echo(self):
        for path in ["/empty.png", "/lower-case"]:
            with self.subTest(path=path):
                self.assertEqual(self.content_ids(path), [])

    def test_a_lower_case_header_is_not_the_value(self):
        self.assertEqual(self.content_ids("/after-lower-case"), [])

    def test_non_ascii_value_comes_back_with_the_same_characters(self):
        self.assertEqual(self.content_ids("/after-unicode"),
                         [UNICODE_VALUE.encode("utf-8")])

    def test_closing_the_window_ends_the_process_with_zero(self):
        self.assertEqual(self.exit_code, 0)

    def test_nothing_is_written_under_the_home_folder(self):
        self.assertEqual(self.home_files, [])

    def test_no_runtime_folder_is_left_behind(self):
        self.assertEqual(self.tmp_files, [])


if __name__ == "__main__":
    unittest.main()

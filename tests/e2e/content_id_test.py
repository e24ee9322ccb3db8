"""The server-issued "Content-Id" value goes back on every later request,
and a run writes nothing under the home folder.

One launch. The pages walk through the story by themselves, one request at
a time, and the origins record the requests of both in arrival order:
documents and fetches whose responses issue a value (non-ASCII among them),
replace it, carry it under a lower-case name, which is not the value, or
empty it, which stops the echo. A document's value is on every request
after it. A fetched value reaches the page's process a little after the
response, so the page asks for a burst of resources at once, whose share
carrying the new value is reported, and then probes until the origin sees
it. No XDG variable is set, so the engine itself must keep the home folder
clean."""

import json
import os
import sys
import unittest

from e2e_harness import (OTHER_ORIGIN, START_TIMEOUT, Page, Session,
                         files_under)

UNICODE_VALUE = "h\u00e9llo-\u00fc"

# The responses that bear on the value, in the order the pages ask for
# them: path -> (value the header carries, the value it leaves). A
# lower-case "content-id" is another header, so the value stays.
ISSUERS = {
    "/doc-alpha": ("alpha", "alpha"),
    "/issue-beta": ("beta", "beta"),
    "/doc-lower": ("lower", "beta"),
    "/issue-unicode": (UNICODE_VALUE, UNICODE_VALUE),
    "/doc-empty": ("", ""),
}

# Resources a page asks for, one after the other, right after a fetch has
# issued a value.
BURST = 20

# Shared by the pages: a burst right after a fetched value, then probes
# until the origin has seen the value; at most a few seconds.
STEPS = f"""<script>
const pause = ms => new Promise(done => setTimeout(done, ms));
async function issueByFetch(path, value) {{
  await fetch(path);
  for (let i = 0; i < {BURST}; i++)
    await fetch(`/burst?after=${{path}}&i=${{i}}`);
  for (let i = 0; i < 250; i++) {{
    const seen = await fetch('/probe?' + new URLSearchParams({{want: value}}));
    if (await seen.text() === 'seen') return;
    await pause(20);
  }}
}}
</script>"""


def document(title, body, script, value=None, name="Content-Id"):
    headers = [] if value is None else [(name, value)]
    return Page(f"""<html><head><title>{title}</title>{STEPS}</head>
<body>{body}<script>window.onload = async () => {{ {script} }};</script>
</body></html>""", headers=headers)


def probe(request):
    """'seen' when the request carries exactly the value it asks about."""
    want = request.query.get("want", [""])[0].encode()
    carried = request.header_values("Content-Id")
    return Page("seen" if carried == ([want] if want else []) else "not yet",
                "text/plain")


PAGES = {
    "/start": document("cid start", '<img src="/start.png">',
                       "location.href = '/doc-alpha';"),
    "/doc-alpha": document(
        "cid alpha",
        '<link rel="stylesheet" href="/alpha.css"><img src="/alpha.png">',
        f"""await fetch('{OTHER_ORIGIN}/other-alpha', {{mode: 'no-cors'}});
        await issueByFetch('/issue-beta', 'beta');
        location.href = '/doc-lower';""", value="alpha"),
    "/issue-beta": Page("beta", "text/plain",
                        headers=[("Content-Id", "beta")]),
    "/doc-lower": document(
        "cid lower", '<img src="/lower.png">',
        f"""await issueByFetch('/issue-unicode', '{UNICODE_VALUE}');
        location.href = '/doc-empty';""", value="lower", name="content-id"),
    "/issue-unicode": Page("unicode", "text/plain",
                           headers=[("Content-Id", UNICODE_VALUE)]),
    "/doc-empty": document(
        "cid empty", '<img src="/empty.png">',
        f"""await fetch('{OTHER_ORIGIN}/other-empty', {{mode: 'no-cors'}});
        await fetch('/after-empty');
        document.title = 'cid done';""", value=""),
    "/probe": probe,
}


def expected_header(value):
    return [value.encode()] if value else []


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
            cls.session.close_through_window_manager(window)
            cls.exit_code = shell.wait_exit()
        finally:
            shell.kill()
        cls.home_files = files_under(cls.home)
        cls.tmp_files = files_under(tmp)
        cls.phases = cls.split_into_phases(cls.session.all_requests())
        cls.report_burst_echo_rate()

    @classmethod
    def split_into_phases(cls, requests):
        """{issuer: the requests after its response and up to the next
        issuer's request}; "start" holds those before the first issuer."""
        phases = {"start": []}
        current = "start"
        for request in requests:
            phases[current].append(request)
            if request.path in ISSUERS and request.path not in phases:
                current = request.path
                phases[current] = []
        return phases

    @classmethod
    def report_burst_echo_rate(cls):
        """Writes and prints the share of burst requests that carried the
        value fetched just before them, and how long after the fetch the
        first request carried it."""
        report = {}
        for issuer, (_, value) in ISSUERS.items():
            phase = cls.phases.get(issuer, [])
            burst = [r for r in phase if r.path == "/burst"]
            if not burst:
                continue
            new = expected_header(value)
            first_new = next((r for r in phase
                              if r.header_values("Content-Id") == new), None)
            issued = cls.session.origin.wait_for(issuer)
            report[issuer] = {
                "requests": len(burst),
                "carrying_the_new_value": sum(
                    r.header_values("Content-Id") == new for r in burst),
                "ms_until_first_carried": None if first_new is None else
                round((first_new.time - issued.time) * 1000)}
        total = sum(entry["requests"] for entry in report.values())
        carrying = sum(entry["carrying_the_new_value"]
                       for entry in report.values())
        report["rate"] = carrying / total if total else None
        with open(os.path.join(cls.session.artifacts, "burst_echo_rate.json"),
                  "w") as f:
            json.dump(report, f, indent=2)
        print(f"\nburst echo rate: {carrying}/{total} requests carried the"
              f" value fetched just before them; {report}", file=sys.stderr)

    def values_in(self, phase):
        """(origin + path, Content-Id values) of each request of a phase."""
        return [(r.origin + r.path, r.header_values("Content-Id"))
                for r in self.phases.get(phase, [])]

    def assert_phase_carries(self, phase, value, paths):
        """Every request of `phase` carries exactly `value`, and the phase
        has a request for each of `paths`."""
        seen = self.values_in(phase)
        self.assertTrue(set(paths) <= {path for path, _ in seen}, seen)
        self.assertEqual([(path, values) for path, values in seen
                          if values != expected_header(value)], [])

    def test_no_value_before_a_response_carries_one(self):
        self.assert_phase_carries(
            "start", "", [self.session.origin.url + path
                          for path in ["/start", "/start.png", "/doc-alpha"]])

    def test_a_documents_value_is_on_every_request_after_it(self):
        start = self.session.origin.url
        self.assert_phase_carries(
            "/doc-alpha", "alpha",
            [start + "/alpha.css", start + "/alpha.png",
             OTHER_ORIGIN + "/other-alpha", start + "/issue-beta"])

    def test_a_fetched_value_replaces_the_earlier_from_some_request_on(self):
        previous = None
        for issuer, (_, value) in ISSUERS.items():
            if issuer.startswith("/issue-"):
                with self.subTest(issuer=issuer):
                    values = [v for _, v in self.values_in(issuer)]
                    new = expected_header(value)
                    self.assertIn(new, values)
                    first_new = values.index(new)
                    # Before the new value arrives, the previous one is
                    # still sent; from then on only the new one.
                    self.assertEqual(
                        values[:first_new],
                        [expected_header(previous)] * first_new)
                    self.assertEqual(values[first_new:],
                                     [new] * (len(values) - first_new))
            previous = ISSUERS[issuer][1]

    def test_a_lower_case_header_is_not_the_value(self):
        start = self.session.origin.url
        self.assert_phase_carries("/doc-lower", "beta",
                                  [start + "/lower.png",
                                   start + "/issue-unicode"])

    def test_non_ascii_value_comes_back_with_the_same_characters(self):
        request = self.session.origin.wait_for("/doc-empty")
        self.assertEqual(request.header_values("Content-Id"),
                         [UNICODE_VALUE.encode("utf-8")])

    def test_an_empty_value_stops_the_echo(self):
        start = self.session.origin.url
        self.assert_phase_carries(
            "/doc-empty", "",
            [start + "/empty.png", OTHER_ORIGIN + "/other-empty",
             start + "/after-empty"])

    def test_closing_the_window_ends_the_process_with_zero(self):
        self.assertEqual(self.exit_code, 0)

    def test_nothing_is_written_under_the_home_folder(self):
        self.assertEqual(self.home_files, [])

    def test_no_runtime_folder_is_left_behind(self):
        self.assertEqual(self.tmp_files, [])


if __name__ == "__main__":
    unittest.main()

// The pages the navigation cases visit. Each engine's user serves them at
// addresses of its own, with the content and behaviour written here.

#ifndef TESSERA_TESTS_CONFORMANCE_SITE_H_
#define TESSERA_TESTS_CONFORMANCE_SITE_H_

enum class SitePage {
  // A page that loads with status 200.
  kPlain,
  // Another such page.
  kSecond,
  // Redirects (302) to kRedirectSecond, which redirects to kPlain.
  kRedirectFirst,
  kRedirectSecond,
  // A page the cases' client never lets a frame go to.
  kRefused,
  // A click anywhere follows a link to kRefused.
  kLinkToRefused,
  // An address whose server refuses the connection.
  kUnreachable,
  // A click anywhere asks for a popup of kSecond.
  kPopupFromPage,
  // A page that is all one frame of another origin, sandboxed with scripts
  // and popups but no top navigation; a click anywhere in it asks for a
  // popup of kSecond.
  kPopupFromSandboxedFrame,
  // The same with a frame that is not sandboxed.
  kPopupFromCrossSiteFrame,
  // A page whose document arrives while one of its resources never does:
  // its load starts and never ends.
  kStalls,
  // A page that asks the user before it goes (beforeunload) once it has
  // been clicked: a close waits on the user's answer.
  kAsksBeforeLeaving,
};

// The page's path on the site's origin.
constexpr const char* SitePath(SitePage page) {
  switch (page) {
    case SitePage::kPlain:
      return "/plain";
    case SitePage::kSecond:
      return "/second";
    case SitePage::kRedirectFirst:
      return "/redirect-first";
    case SitePage::kRedirectSecond:
      return "/redirect-second";
    case SitePage::kRefused:
      return "/refused";
    case SitePage::kLinkToRefused:
      return "/link-to-refused";
    case SitePage::kUnreachable:
      return "/unreachable";
    case SitePage::kPopupFromPage:
      return "/popup-from-page";
    case SitePage::kPopupFromSandboxedFrame:
      return "/popup-from-sandboxed-frame";
    case SitePage::kPopupFromCrossSiteFrame:
      return "/popup-from-cross-site-frame";
    case SitePage::kStalls:
      return "/stalls";
    case SitePage::kAsksBeforeLeaving:
      return "/asks-before-leaving";
  }
  return "";
}

#endif  // TESSERA_TESTS_CONFORMANCE_SITE_H_

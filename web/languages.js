// The list of the page's languages, written by web/make-page at the top of
// each page's body, each in its own name, and this script at the body's end,
// where it holds back the parsing of nothing that the first frame shows. A
// link to another language keeps the page's fragment, which holds the
// numbers of "Try your own numbers" and changes as they are edited: it is
// written into each link just before the link can be followed or copied.
// Where the browser's languages chose this page (?lang=auto, from the
// English page's language-choice.js), the list says so; the query then
// leaves the address, so that a link copied from it names the language
// alone.
'use strict';

(function languages(doc, loc) {
  var list = doc.getElementById('languages');
  var links = list.querySelectorAll('a[hreflang]');
  function keep() {
    for (var i = 0; i < links.length; i += 1) {
      links[i].setAttribute('href', links[i].getAttribute('href').split('#')[0] + loc.hash);
    }
  }
  ['pointerover', 'focusin', 'mousedown', 'touchstart', 'contextmenu'].forEach(function on(type) {
    list.addEventListener(type, keep);
  });
  keep();
  if (/^\?lang=auto$/.test(loc.search)) {
    doc.getElementById('language-chosen').hidden = false;
    try {
      history.replaceState(history.state, '', loc.pathname + loc.hash);
    } catch (error) {
      // An engine that lets no page of a file change its address keeps it.
    }
  }
}(document, location));

// The English page, index.html, the one a folder or a host opens first,
// opens the page in the first of the browser's languages that it has:
// web/make-page writes this script first in that page's head alone, after
// the list of the languages' pages (#pages: each BCP 47 tag and its file).
// A page named for its language (index.fr.html, index.en.html) has no such
// script, so that a link to one opens in its language, and the page it
// goes to never goes on. ?lang=auto tells that page that the browser chose
// it, which it says. Kept small and to what every engine parses: it runs
// before anything else of a load in any language.
'use strict';

(function choose(doc, loc, nav) {
  var pages = JSON.parse(doc.getElementById('pages').textContent);
  var wanted = nav.languages && nav.languages.length ? nav.languages : [nav.language || ''];
  for (var i = 0; i < wanted.length; i += 1) {
    var asked = String(wanted[i]).toLowerCase();
    var primary = asked.split('-')[0];
    // Simplified characters are not what a reader of Traditional ones asks for.
    var traditional = /^zh-(hant|tw|hk|mo)\b/.test(asked);
    for (var j = 0; j < pages.length; j += 1) {
      var tag = pages[j][0].toLowerCase();
      if (asked === tag || asked.indexOf(tag + '-') === 0 ||
          (tag.split('-')[0] === primary && !(primary === 'zh' && traditional))) {
        if (pages[j][1] !== 'index.html') loc.replace(pages[j][1] + '?lang=auto' + loc.hash);
        return;
      }
    }
  }
}(document, location, navigator));

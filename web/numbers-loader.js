// "Try your own numbers" costs a load nothing until it is wanted: this
// script, the only part of the section in the page itself (at the end of
// its body, after the program has printed its lines), loads the
// section's scripts (which web/make-page names on the section's element,
// from its one list) when the address holds numbers for it, when it is
// opened, when the pointer or the focus comes to its heading, or, once the
// terminal has painted the program's lines, when the reader scrolls near
// it. Whether the address holds numbers is the link's own reader's answer
// (numbers-link.js). numbers-page.js, the first of those scripts to run
// the section, does the rest.
//
// Written into the page, so it keeps to what every engine with
// WebAssembly parses (no BigInt, no ??).
'use strict';

(() => {
  const link = window.arithdemoNumbersLink;
  let section = null;
  let loaded = false;
  let watched = false;

  function load() {
    if (loaded) return;
    loaded = true;
    for (const name of section.dataset.scripts.split(' ')) {
      const script = document.createElement('script');
      script.src = name;
      script.async = false;
      document.head.append(script);
    }
  }

  // Asked for: by an address that holds numbers, or by the reader, who
  // opens the section or comes to its heading.
  function loadWhenAsked() {
    const fromAddress = () => {
      if (link.read(location.hash) === null) return false;
      section.open = true;
      load();
      return true;
    };
    if (fromAddress()) return;
    window.addEventListener('hashchange', fromAddress);
    section.addEventListener('toggle', () => { if (section.open) load(); });
    const summary = section.querySelector('summary');
    summary.addEventListener('pointerenter', load);
    summary.addEventListener('focus', load);
  }

  // Near means scrolled to: where it stands in the window as the page
  // opens, the first answer is only where it stands, and the reader has
  // not come to it. The terminal calls this once its lines are painted,
  // so that the watching costs them nothing.
  function loadWhenNear() {
    if (!section || loaded || watched || typeof IntersectionObserver !== 'function') return;
    watched = true;
    let first = true;
    const seen = new IntersectionObserver((entries) => {
      const near = entries.some((entry) => entry.isIntersecting);
      if (near && !first) {
        seen.disconnect();
        load();
      }
      if (!near) first = false;
    }, { rootMargin: '0px 0px 200px 0px' });
    seen.observe(section);
  }

  function start() {
    section = document.getElementById('explore');
    if (section) loadWhenAsked();
  }

  window.arithdemoNumbersLoader = { loadWhenNear };
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})();

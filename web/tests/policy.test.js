// The page's Content-Security-Policy, held to the one it must carry. Its
// strictness is what lets a school put the page on any host: no script but
// its own files and the inline ones it names by their hash, WebAssembly
// compiled from its own bytes, nothing fetched, no base to move its links,
// no form to send anything. A policy that gained 'unsafe-inline', or lost a
// directive, still runs every case, so it is held here, on the built page.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

// The policy the page must carry: its one place. script-src may also name
// inline scripts of the page by their sha256 hash, and nothing else.
const POLICY = {
  'default-src': ["'none'"],
  'script-src': ["'self'", "'wasm-unsafe-eval'"],
  'style-src': ["'self'"],
  'img-src': ["'self'"],
  'base-uri': ["'none'"],
  'form-action': ["'none'"],
};

const PAGE = process.env.ARITHDEMO_PAGE ??
  path.join(__dirname, '..', '..', 'build', 'web', 'page');
const HTML = fs.readFileSync(path.join(PAGE, 'index.html'), 'utf8');

const ENTITIES = { '&quot;': '"', '&#39;': "'", '&apos;': "'", '&lt;': '<',
  '&gt;': '>', '&amp;': '&' };
const unescape = (text) => text.replace(/&(quot|#39|apos|lt|gt|amp);/g,
  (entity) => ENTITIES[entity]);

// The policies the page's <meta> elements give, each with where it stands.
const metas = [...HTML.matchAll(/<meta\b[^>]*>/gi)]
  .filter((m) => /\bhttp-equiv\s*=\s*["']?content-security-policy\b/i.test(m[0]))
  .map((m) => ({ at: m.index,
    content: unescape((m[0].match(/\bcontent\s*=\s*"([^"]*)"/i) ?? [])[1] ?? '') }));

// The inline scripts, and the hash by which a policy admits each. A block of
// JSON (the page's words) or of plain text (the program's module, as
// base64) is data, which no browser runs, so no policy admits it; any other
// type would be run, or could be.
const DATA = /^\s+type="(application\/json|text\/plain)"(\s+id="[\w-]+")?\s*$/;
const inline = [...HTML.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi)]
  .filter((m) => !/\bsrc\s*=/i.test(m[1]))
  .filter((m) => !DATA.test(m[1]))
  .map((m) => `'sha256-${crypto.createHash('sha256').update(m[2], 'utf8')
    .digest('base64')}'`);

test('the page carries one policy, before anything it loads', () => {
  assert.equal(metas.length, 1, 'Content-Security-Policy <meta> elements');
  const head = HTML.search(/<head\b/i);
  const loads = HTML.search(/<(script|link|style|img|body)\b/i);
  assert.ok(head >= 0 && metas[0].at > head && metas[0].at < loads,
    'the policy stands in the head, before every script, style and link');
});

test('the policy is the one the page must carry', () => {
  const directives = metas[0].content.split(';').map((d) => d.trim())
    .filter(Boolean).map((d) => d.split(/\s+/));
  const names = directives.map(([name]) => name.toLowerCase());
  assert.deepEqual(names.filter((n, i) => names.indexOf(n) !== i), [],
    'directives given twice (a browser reads only the first)');
  const given = Object.fromEntries(directives.map(([name, ...sources]) =>
    [name.toLowerCase(), sources.filter((s) => !/^'sha256-/.test(s)).sort()]));
  const wanted = Object.fromEntries(Object.entries(POLICY)
    .map(([name, sources]) => [name, sources.slice().sort()]));
  assert.deepEqual(given, wanted);
});

test('script-src names by hash the inline scripts of the page, and only those', () => {
  const scriptSrc = metas[0].content.split(';').map((d) => d.trim().split(/\s+/))
    .find(([name]) => name.toLowerCase() === 'script-src') ?? [];
  const hashes = scriptSrc.filter((s) => /^'sha256-/.test(s));
  for (const hash of hashes) {
    assert.ok(inline.includes(hash), `${hash} is the hash of no inline script of the page`);
  }
  for (const hash of inline) {
    assert.ok(hashes.includes(hash), `an inline script (${hash}) that the policy does not name`);
  }
});

#!/usr/bin/env node
// Runs the cases of cases.js against the web page in one engine, the page
// opened from a file or served over http by a static server started here
// for the run, and prints a line for each case and a count at the end.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { driverFor, BROWSERS } = require('./browsers');
const { CASES, RUNNING } = require('./cases');
const { serve } = require('./static-server');

const USAGE = `usage: node web/tests/run.js --browser ${BROWSERS.join('|')}
         --origin file|http --page DIR [--fixtures DIR] [--case TEXT]...
         [--screenshot FILE.png]
Runs the page's browser cases; --case keeps only those whose name holds
TEXT; --fixtures is the folder of test pages (without it, the cases that
need one are skipped); --screenshot saves the waiting page of the first
case (Chromium and Firefox only).`;
const TIMEOUT_MS = 15000;
const SETTLE_MS = 400;

function usage(message) {
  if (message) console.error(`run.js: ${message}`);
  (message ? console.error : console.log)(USAGE);
  process.exit(message ? 2 : 0);
}

function parse(argv) {
  const options = { cases: [] };
  const valued = { '--browser': 'browser', '--origin': 'origin',
    '--page': 'page', '--fixtures': 'fixtures', '--screenshot': 'screenshot' };
  for (let i = 0; i < argv.length; i += 1) {
    const arg = argv[i];
    if (arg === '--help') usage();
    if (arg === '--case' && i + 1 < argv.length) {
      options.cases.push(argv[i += 1]);
    } else if (valued[arg] && i + 1 < argv.length) {
      options[valued[arg]] = argv[i += 1];
    } else {
      usage(`unknown argument: ${arg}`);
    }
  }
  if (!BROWSERS.includes(options.browser)) usage('--browser is required');
  if (!['file', 'http'].includes(options.origin)) usage('--origin is required');
  if (!options.page) usage('--page is required');
  return options;
}

// Everything the steps look at, as the page shows it.
function pageState() {
  const $ = (id) => document.getElementById(id);
  const output = $('output');
  const rgb = getComputedStyle(document.body).backgroundColor
    .match(/[\d.]+/g).slice(0, 3).map(Number);
  return {
    screen: $('screen').textContent,
    status: $('status').textContent,
    focus: document.activeElement ? document.activeElement.id : '',
    editing: [$('before').textContent, $('after').textContent],
    markup: [...output.querySelectorAll('*')]
      .filter((e) => !e.classList.contains('stderr'))
      .map((e) => e.tagName.toLowerCase()),
    stderr: [...output.querySelectorAll('.stderr')].map((e) => e.textContent),
    overflow: Math.max(0, document.documentElement.scrollWidth -
      document.documentElement.clientWidth),
    dark: rgb[0] + rgb[1] + rgb[2] < 3 * 128,
    loaded: performance.getEntries()
      .filter((e) => e.entryType === 'resource')
      .map((e) => e.name),
  };
}

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

function differences(state, wanted) {
  return Object.entries(wanted)
    .filter(([key, value]) => JSON.stringify(state[key]) !== JSON.stringify(value))
    .map(([key, value]) => `${key}: wanted ${JSON.stringify(value)}, ` +
      `the page shows ${JSON.stringify(state[key])}`);
}

async function see(driver, wanted) {
  const deadline = Date.now() + TIMEOUT_MS;
  let wrong;
  for (;;) {
    wrong = differences(await driver.run(pageState), wanted);
    if (wrong.length === 0) break;
    if (Date.now() > deadline) throw new Error(wrong.join('\n'));
    await sleep(50);
  }
  if (wanted.status === RUNNING) {
    await sleep(SETTLE_MS);
    wrong = differences(await driver.run(pageState), wanted);
    if (wrong.length) throw new Error(`did not stay so: ${wrong.join('\n')}`);
  }
}

async function step(driver, [action, arg]) {
  switch (action) {
    case 'type': return driver.type(arg);
    case 'press': return driver.press(arg);
    case 'click': return driver.click(arg);
    case 'paste': return driver.paste(arg);
    case 'see': return see(driver, arg);
    default: throw new Error(`no such step: ${action}`);
  }
}

// Every file the page asked for must be one of its own, beside it.
function strangers(urls, folder) {
  return [...new Set(urls)].filter((url) => !url.startsWith(folder));
}

async function main() {
  const options = parse(process.argv.slice(2));
  const driver = driverFor(options.browser);
  if (typeof driver === 'string') {
    console.error(`run.js: cannot test in ${options.browser}: ${driver}`);
    process.exit(1);
  }
  const roots = { page: options.page };
  if (options.fixtures) roots.fixtures = options.fixtures;
  const host = options.origin === 'http' ? await serve(roots) : null;
  const folderOf = (page) => {
    const [top, ...rest] = page === undefined ? ['page'] : ['fixtures', page];
    if (host) return `${host.base}/${[top, ...rest].join('/')}/`;
    return `${pathToFileURL(path.resolve(roots[top], ...rest)).href}/`;
  };

  const results = { passed: 0, failed: 0, skipped: 0 };
  if (driver.limits.includes('console')) {
    console.log(`note: the ${options.browser} driver cannot see the console, ` +
      'so console errors and page errors are not checked there');
  }
  await driver.start();
  try {
    const chosen = CASES.filter((c) => options.cases.length === 0 ||
      options.cases.some((text) => c.name.includes(text)));
    for (const [index, testCase] of chosen.entries()) {
      const lacking = (testCase.needs ?? []).filter((n) => driver.limits.includes(n));
      const label = `${options.browser} ${options.origin}: ${testCase.name}`;
      if (lacking.length || (testCase.page && !options.fixtures)) {
        const why = lacking.length
          ? `the ${options.browser} driver cannot give ${lacking.join(', ')}`
          : 'no --fixtures folder';
        console.log(`skipped: ${label} (${why})`);
        results.skipped += 1;
        continue;
      }
      const folder = folderOf(testCase.page);
      try {
        // Nothing that the last case's page asks for late may count here.
        await driver.blank();
        const asked = host ? host.asked.length : 0;
        await driver.open(`${folder}index.html`, testCase.open);
        for (const s of testCase.steps) await step(driver, s);
        if (options.screenshot && index === 0 && driver.screenshot) {
          await driver.screenshot(options.screenshot);
        }
        const state = await driver.run(pageState);
        const problems = driver.problems();
        if (problems && problems.length) throw new Error(problems.join('\n'));
        const requested = [...state.loaded, ...driver.requests(),
          ...(host ? host.asked.slice(asked) : [])];
        const foreign = strangers(requested, folder);
        if (foreign.length) {
          throw new Error(`asked for files not its own: ${foreign.join(' ')}`);
        }
        console.log(`ok: ${label}`);
        results.passed += 1;
      } catch (error) {
        console.log(`FAILED: ${label}\n  ${String(error.message ?? error)
          .replace(/\n/g, '\n  ')}`);
        results.failed += 1;
      }
    }
  } finally {
    await driver.stop();
    if (host) host.server.close();
  }
  console.log(`${results.passed} passed, ${results.failed} failed, ` +
    `${results.skipped} skipped`);
  process.exitCode = results.failed || results.passed === 0 ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

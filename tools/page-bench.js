// What the page's benchmarks, tools/bench-web and tools/bench-explore,
// share: their options, the page's folder, a browser started for timing,
// and the statistics and the machine that their results are printed with.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { driverFor } = require('../web/tests/browsers');

const ROOT = path.resolve(__dirname, '..');
const BROWSERS = { chromium: 'Chromium', firefox: 'Firefox' };
const NEEDS = `Needs playwright-core (NODE_PATH; the web preset's tests install it in
build/web/web/tests/npm/node_modules), chromium and firefox-esr.`;

// The options: --page DIR and --browser NAME (again for more than one) for
// every benchmark; `counts`, whole numbers above 0, `lists`, names of a
// list that may be given again (null for any value, and no default), and
// `values`, by the option, each with its key in the options; `defaults` for
// the rest. --help prints the usage.
function parseArgs(argv, { usage, counts = {}, lists = {}, values = {}, defaults = {} }) {
  const options = { page: path.join(ROOT, 'build', 'web', 'page'), browsers: [], ...defaults };
  const allLists = { '--browser': ['browsers', Object.keys(BROWSERS)], ...lists };
  const allValues = { '--page': 'page', ...values };
  for (const [, [key]] of Object.entries(lists)) options[key] = [];
  for (let i = 0; i < argv.length; i += 1) {
    const [arg, value] = [argv[i], argv[i + 1]];
    if (arg === '--help' || arg === '-h') {
      console.log(`${usage}\n${NEEDS}`);
      process.exit(0);
    } else if (counts[arg] && /^[1-9][0-9]*$/.test(value ?? '')) {
      options[counts[arg]] = Number(value);
    } else if (allLists[arg] && value !== undefined &&
        (allLists[arg][1] === null || allLists[arg][1].includes(value))) {
      options[allLists[arg][0]].push(value);
    } else if (allValues[arg] && value !== undefined) {
      options[allValues[arg]] = value;
    } else {
      console.error(usage);
      process.exit(2);
    }
    i += 1;
  }
  for (const [key, names] of Object.values(allLists)) {
    if (options[key].length === 0 && names) options[key] = names;
  }
  options.page = path.resolve(options.page);
  if (!fs.existsSync(path.join(options.page, 'index.html'))) {
    console.error(`no page in ${options.page}: build it with cmake --preset web && ` +
      'cmake --build --preset web');
    process.exit(1);
  }
  return options;
}

function playwright() {
  try {
    return require('playwright-core');
  } catch {
    return require(path.join(ROOT, 'build', 'web', 'web', 'tests', 'npm', 'node_modules',
      'playwright-core'));
  }
}

// The tests' own launch of the engine, with Firefox's timers as they are:
// by default they are coarsened to 1 ms, and a benchmark wants them whole.
function launchOptions(kind, extra = {}) {
  const driver = driverFor(kind);
  if (typeof driver === 'string') throw new Error(`cannot start ${BROWSERS[kind]}: ${driver}`);
  const options = { ...driver.launchOptions, ...extra };
  if (kind === 'firefox') {
    options.firefoxUserPrefs = { ...options.firefoxUserPrefs,
      'privacy.reduceTimerPrecision': false };
  }
  return options;
}

function launch(kind, extra) {
  return playwright()[kind].launch(launchOptions(kind, extra));
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q;
  const low = Math.floor(at);
  return sorted[low] + (sorted[Math.min(low + 1, sorted.length - 1)] - sorted[low]) * (at - low);
};
const median = (values) => quantile(values, 0.5);

const machine = () => `${os.cpus()[0].model}, ${os.cpus().length} cores`;

module.exports = { BROWSERS, parseArgs, playwright, launch, launchOptions, quantile,
  median, machine };

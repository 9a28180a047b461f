// What a person does with the page, and what they must then see: one row a
// case, run in every engine, from a file and over http.
//
// A row's steps are keys typed or pressed, text pasted and buttons clicked,
// and `see`, which waits until the page shows all it names: `screen`, the
// terminal's whole text; `status`, the line under it; `focus`, the element
// that keys go to; `editing`, the typed line before and after the cursor;
// `markup`, the elements inside the program's output; `stderr`, the texts
// shown as standard error; `overflow`, how far the page is wider than its
// window; `dark`, whether the page is in dark colours. A row that expects
// the program to be still running also waits a moment to see that it stays
// so. `needs` names what an engine's driver must be able to do for the row;
// `page` picks a test page other than the real one.
'use strict';

const { readFileSync } = require('node:fs');
const path = require('node:path');

const OUT = readFileSync(path.join(__dirname, '..', '..', 'tests',
  'expected_output.txt'), 'utf8');
const RUNNING = 'arithdemo is running';
const exited = (status) => `arithdemo exited with status ${status}`;
const waits = { status: RUNNING, focus: 'line' };
const ended = { status: exited(0), focus: 'again' };
// A person reads the four lines before typing; keys pressed sooner are
// echoed before them, as a terminal echoes what is typed ahead.
const shown = ['see', { screen: OUT, ...waits }];

const CASES = [
  {
    name: 'shows the four lines and waits, the cursor after them',
    steps: [['see', { screen: OUT, editing: ['', ''], markup: [], ...waits }]],
  },
  {
    name: 'a typed number and Enter end it with status 0',
    steps: [shown, ['type', '42'], ['press', 'Enter'],
      ['see', { screen: `${OUT}42\n`, ...ended }]],
  },
  {
    // The read skips white space, line breaks included.
    name: 'blank lines keep it waiting; the first other line ends it',
    steps: [shown, ['press', 'Enter'], ['type', '   '], ['press', 'Enter'],
      ['press', 'Enter'],
      ['see', { screen: `${OUT}\n   \n\n`, ...waits }],
      ['type', '-7'], ['press', 'Enter'],
      ['see', { screen: `${OUT}\n   \n\n-7\n`, ...ended }]],
  },
  {
    name: 'a line of letters ends it with status 0',
    steps: [shown, ['type', 'abc'], ['press', 'Enter'],
      ['see', { screen: `${OUT}abc\n`, ...ended }]],
  },
  {
    name: 'a number too large for 32 bits ends it with status 0',
    steps: [shown, ['type', '99999999999999999999'], ['press', 'Enter'],
      ['see', { screen: `${OUT}99999999999999999999\n`, ...ended }]],
  },
  {
    name: 'Ctrl-D on an empty line is end of input',
    steps: [shown, ['press', 'Control+d'], ['see', { screen: OUT, ...ended }]],
  },
  {
    // As on a terminal: the first Ctrl-D sends "12" with no line break, so
    // the read cannot yet know that the number has ended.
    name: 'Ctrl-D after text sends it; a second Ctrl-D ends input',
    steps: [shown, ['type', '12'], ['press', 'Control+d'],
      ['see', { screen: `${OUT}12`, ...waits }],
      ['press', 'Control+d'], ['see', { screen: `${OUT}12`, ...ended }]],
  },
  {
    name: 'the end-of-input button ends it',
    steps: [shown, ['click', 'eof'], ['see', { screen: OUT, ...ended }]],
  },
  {
    name: 'Backspace and the arrow keys edit the line before Enter sends it',
    steps: [shown, ['type', '4x'], ['press', 'Backspace'], ['type', '2'],
      ['see', { screen: `${OUT}42`, editing: ['42', ''], ...waits }],
      ['press', 'ArrowLeft'], ['type', '1'],
      ['see', { screen: `${OUT}412`, editing: ['41', '2'], ...waits }],
      ['press', 'Enter'], ['see', { screen: `${OUT}412\n`, ...ended }]],
  },
  {
    // Each pasted line break is an Enter; what follows the last one stays
    // on the line, to be edited.
    name: 'pasted text counts as typed',
    steps: [shown, ['paste', '  \r\n\n17 tail'],
      ['see', { screen: `${OUT}  \n\n17 tail`, editing: ['17 tail', ''],
        ...waits }],
      ['press', 'Enter'], ['see', { screen: `${OUT}  \n\n17 tail\n`,
        ...ended }]],
  },
  {
    name: 'typed and pasted markup is shown as text',
    steps: [shown, ['type', '<b>x</b>'], ['paste', '<img src=x onerror=alert(1)>'],
      ['see', { screen: `${OUT}<b>x</b><img src=x onerror=alert(1)>`,
        markup: [], ...waits }],
      ['press', 'Enter'],
      ['see', { screen: `${OUT}<b>x</b><img src=x onerror=alert(1)>\n`,
        markup: [], ...ended }]],
  },
  {
    name: 'Run again, by keyboard alone, starts a fresh instance',
    steps: [shown, ['type', '1'], ['press', 'Enter'], ['see', ended],
      ['press', 'Enter'], ['see', { screen: OUT, ...waits }],
      ['type', '2'], ['press', 'Enter'],
      ['see', { screen: `${OUT}2\n`, ...ended }]],
  },
  {
    name: 'the program\'s exit status and standard error are shown',
    page: 'exit-status',
    steps: [['see', { screen: '\n partialoops\n', stderr: ['oops\n'],
      status: exited(3), focus: 'again' }]],
  },
  {
    name: 'a module that needs an import the page lacks is named',
    page: 'missing-import',
    steps: [['see', { status: 'arithdemo cannot run here: the module needs ' +
      'the import wasi_snapshot_preview1.random_get, which this page does ' +
      'not provide' }]],
  },
  {
    name: 'without JSPI it runs through Asyncify',
    needs: ['initScript'],
    open: { initScript: 'delete WebAssembly.Suspending;' },
    steps: [shown, ['type', '5'],
      ['press', 'Enter'], ['see', { screen: `${OUT}5\n`, ...ended }]],
  },
  {
    name: 'without WebAssembly it says so plainly',
    needs: ['initScript'],
    open: { initScript: 'delete window.WebAssembly;' },
    steps: [['see', { screen: '', status: 'arithdemo cannot run here: this ' +
      'browser cannot run WebAssembly' }]],
  },
  {
    name: 'at 320 px wide nothing is cut off',
    needs: ['viewport'],
    open: { viewport: { width: 320, height: 640 } },
    steps: [['see', { screen: OUT, overflow: 0, ...waits }]],
  },
  {
    name: 'it follows the system\'s dark scheme',
    needs: ['colorScheme'],
    open: { colorScheme: 'dark' },
    steps: [['see', { screen: OUT, dark: true, ...waits }]],
  },
];

module.exports = { CASES, RUNNING };

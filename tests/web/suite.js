// What the browser tests share: the scratch folders they are given, the
// places a hand finds on the screen, the served copy of the site, a fresh
// browser per test, and steps played on the page with the canvas compared
// to the headless editor's screen after the same steps.
//
// Every test file that requires it is run with (tests/web/run.sh)
//   LOGICPAD_SITE      the built site (index.html and what it loads)
//   LOGICPAD_TOOL      logicpad-tool, for the headless screens
//   LOGICPAD_WEB_WORK  a scratch folder of this run
//   LOGICPAD_WEB_KEEP  where the pictures of a mismatch are kept
'use strict';

const { before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');
const env = (name) => {
    const v = process.env[name];
    if (!v) throw new Error(`${name} is not set`);
    return v;
};
const siteDir = env('LOGICPAD_SITE');
const tool = env('LOGICPAD_TOOL');
const work = env('LOGICPAD_WEB_WORK');
const keep = env('LOGICPAD_WEB_KEEP');

// Palette samples and command buttons, as a hand finds them: named once for
// the window checks and these tests, and held to the editor's layout there.
const handPlaces = Object.fromEntries(
    [...fs.readFileSync(path.join(__dirname, '..', 'window', 'lib.sh'), 'utf8').matchAll(/^(\w+)="(\d+ \d+)"$/gm)].map(
        (m) => [m[1], m[2]],
    ),
);
const handAt = (name) => {
    if (!handPlaces[name]) throw new Error(`${name} is not in tests/window/lib.sh`);
    return handPlaces[name];
};
const andSample = handAt('and_sample');
const ledSample = handAt('led_sample');
const switchSample = handAt('switch_sample');
const wireSample = handAt('wire_sample');
const openButton = handAt('open_button');
const saveButton = handAt('save_button');
const runButton = handAt('run_button');

const workedExampleFile = '0 150 95 2\n6 200 100 0\n5 135 95 1\n7 0 0 1\n185 100 160 100\n';

const site = {}; // the served copy: { url, dir }
let server;

before(async () => {
    const dir = h.copySite(siteDir, work);
    server = await h.serve(dir);
    Object.assign(site, { url: server.url, dir });
});

after(() => server && server.stop());

// A fresh browser with an empty profile for one test, closed after it.
async function withBrowser(fn, options = {}) {
    const b = await h.launchBrowser(work, options);
    const errors = [];
    b.page.on('pageerror', (e) => errors.push(String(e)));
    try {
        await fn(b.page, b);
    } finally {
        await b.context.close();
    }
    return errors;
}

let replayCount = 0;

// Plays STEPS on the page. A step "expect" waits until the canvas shows what
// the headless editor shows after the steps before it, run in a folder
// holding FILES ({ name: contents }) with ARGS loaded at start-up; "quick
// STEP" is STEP by a quick hand, and plain STEP headless.
async function play(page, name, steps, { files = {}, args = [], hand = new h.Hand(page) } = {}) {
    const done = [];
    for (const step of steps) {
        if (step === 'expect') {
            await expectAfter(page, name, done, { files, args });
            continue;
        }
        await hand.step(step);
        done.push(step.startsWith('quick ') ? step.slice('quick '.length) : step);
    }
}

// Waits until the canvas shows the headless screen after STEPS, which were
// done on the page some other way.
async function expectAfter(page, name, steps, { files = {}, args = [] } = {}) {
    const dir = fs.mkdtempSync(path.join(work, `replay-${++replayCount}-`));
    for (const [f, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, f), text);
    const snap = path.join(dir, 'expected.png');
    h.headlessSnap(tool, dir, steps, snap, args);
    await h.expectCanvasShows(page, snap, path.join(keep, `${name}-${replayCount}`));
}

async function downloadBytes(page, name, { tap = false } = {}) {
    const button = `#files li[data-name="${name}"] button.download`;
    const tab = tap && (await h.sideTabFor(page, button));
    if (tab) await page.tap(tab);
    const [download] = await Promise.all([page.waitForEvent('download'), tap ? page.tap(button) : page.click(button)]);
    assert.equal(download.suggestedFilename(), name);
    return fs.readFileSync(await download.path());
}

// Upload is possible once the browser's storage has been read.
async function uploadFiles(page, files) {
    await page.waitForSelector('#upload:enabled', { state: 'attached' });
    await page.setInputFiles('#upload', files);
}

async function listedNames(page) {
    return page.$$eval('#files li', (items) => items.map((li) => li.dataset.name));
}

async function visibleText(page) {
    return page.evaluate(() => document.body.innerText);
}
const stopButton = handAt('stop_button');

// What logicpad-tool prints on standard output for ARGS, run in CWD,
// whatever its exit status.
function toolText(args, cwd = work) {
    const r = require('node:child_process').spawnSync(tool, args, { cwd, encoding: 'latin1', maxBuffer: 64 << 20 });
    if (r.error) throw r.error;
    return r.stdout;
}

// The exercise panel's text after a tap on one of its keys (Table, Test),
// or the lines of its findings (Check) as check prints them.
async function panelText(page) {
    return page.$eval('#panel-text', (e) => e.textContent);
}
async function panelFindings(page) {
    const lines = await page.$$eval('#panel-findings li', (items) => items.map((li) => li.textContent));
    return lines.map((l) => l + '\n').join('');
}

module.exports = {
    siteDir, tool, work, keep, handAt, andSample, ledSample, switchSample, wireSample, openButton, saveButton, runButton,
    stopButton, toolText, panelText, panelFindings, workedExampleFile, site, withBrowser, play, expectAfter, downloadBytes, uploadFiles, listedNames, visibleText,
};

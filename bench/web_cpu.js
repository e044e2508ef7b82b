// The browser figures of bench/web_cpu.sh (which sets up what this needs).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('../tests/web/harness');

const work = process.env.LOGICPAD_WEB_WORK;
const measureSeconds = 10;
const loads = 10;
const runButton = '330 469';

// Three NOT gates in a row, each fed by a wire from the one to its right; the
// leftmost one's output goes round by three wires back to the rightmost
// one's input, and by a short wire to the LED. A NOT at (x, y) takes its
// input at (x + 15, y) and gives its output at (x - 10, y).
const ring = fs.readFileSync(path.join(__dirname, 'ring'));
// The README's worked example: a switch at (200, 100) through an AND gate to
// an LED; switched on in run mode, it settles at once.
const example = '0 150 95 2\n6 200 100 0\n5 135 95 1\n7 0 0 1\n185 100 160 100\n';
// The floor: the cheapest page that animates at 60 frames a second. A canvas
// of the editor's 640 x 480, in the editor's stylesheet and shown at the
// size the editor's canvas is shown at (?w=...&h=..., CSS pixels), of which
// one pixel is changed on every animation frame (alternately black and
// white, so that every frame is new and must be presented); it counts its
// frames where the editor does, so that its frame rate is printed too.
const floorPage = `<!doctype html><title>floor</title>
<link rel="stylesheet" href="page.css">
<main id="stage"><canvas id="screen" width="640" height="480"></canvas></main>
<script>
'use strict';
const canvas = document.getElementById('screen');
const shown = new URLSearchParams(location.search);
if (shown.has('w')) canvas.style.width = shown.get('w') + 'px';
if (shown.has('h')) canvas.style.height = shown.get('h') + 'px';
const ctx = canvas.getContext('2d');
ctx.fillRect(0, 0, 640, 480);
const pixel = ctx.createImageData(1, 1);
window.logicpad = { frames: 0 };
function frame() {
    const v = (window.logicpad.frames & 1) * 255;
    pixel.data[0] = pixel.data[1] = pixel.data[2] = v;
    pixel.data[3] = 255;
    ctx.putImageData(pixel, 0, 0);
    window.logicpad.frames += 1;
    requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>
`;

function median(v) {
    const s = [...v].sort((a, b) => a - b);
    return s[Math.floor((s.length - 1) / 2)];
}

// Time of the first frame put on the canvas, from the start of navigation.
function recordFirstFrame() {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (window.firstFrameSeenAt === undefined) window.firstFrameSeenAt = performance.now();
        return put.apply(this, args);
    };
}

async function processorUse(url) {
    const { context, page, profile } = await h.launchBrowser(work);
    try {
        const pid = h.browserPid(profile);
        const hand = new h.Hand(page);
        const rows = [];
        // From 3 s after the last gesture: the browser's own work after a
        // navigation or a click (its history, the page's storage) is over.
        const measure = async (label) => {
            await h.sleep(3000);
            const f0 = await page.evaluate(() => (window.logicpad ? window.logicpad.frames : 0));
            const r = await h.treeCpuPercent(pid, measureSeconds);
            const f1 = await page.evaluate(() => (window.logicpad ? window.logicpad.frames : 0));
            rows.push({ label, ...r, fps: (f1 - f0) / r.wall });
        };
        await page.goto(url + 'blank.html');
        await h.sleep(3000); // the browser's own start-up work settles
        await measure('blank page');
        await h.openEditor(page, url);
        await measure('idle, edit mode');
        // The floor page's canvas shown as large as the editor's.
        const size = await page.evaluate(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            return `w=${r.width}&h=${r.height}`;
        });
        rows.floorSize = size;
        const floorUrl = `${url}floor.html?${size}`;
        await page.goto(floorUrl);
        await measure('floor page');
        await h.openEditor(page, url, '?open=example');
        await hand.step(`click ${runButton}`);
        await hand.step('click 200 100');
        await hand.move(400, 300);
        await measure('run mode, settled circuit');
        await h.openEditor(page, url, '?open=ring');
        await hand.step(`click ${runButton}`);
        await hand.move(400, 300);
        await measure('run mode, ring of three NOT gates');
        // The counter of examples/ counting, its clock turning every half
        // second; and a clock of 4 s on an LED, the page quiet in between.
        await h.openEditor(page, url, '?open=examples/counter-4');
        await hand.step(`click ${runButton}`);
        await hand.step('click 540 145');
        await hand.move(400, 300);
        await measure('run mode, the counter counting');
        await h.openEditor(page, url, '?open=slow-clock');
        await hand.step(`click ${runButton}`);
        await hand.move(400, 300);
        await measure('run mode, a clock of 4 s on an LED');
        await page.goto(floorUrl);
        await measure('floor page again');
        await page.goto(url + 'blank.html');
        await measure('blank page again');
        const mean = (label) => {
            const v = rows.filter((r) => r.label.startsWith(label)).map((r) => r.percent);
            return v.reduce((a, b) => a + b, 0) / v.length;
        };
        rows.blank = mean('blank page');
        rows.floor = mean('floor page');
        return rows;
    } finally {
        await context.close();
    }
}

// The first load of the site in a browser that is already running (a blank
// page first, so that starting the browser does not count) with nothing of
// the site cached or stored, then the loads after it.
async function firstFrames(url) {
    const { context, page } = await h.launchBrowser(work);
    try {
        await page.addInitScript(recordFirstFrame);
        await page.goto(url + 'blank.html');
        await h.sleep(1000);
        const times = [];
        let documentAt = 0;
        for (let i = 0; i <= loads; ++i) {
            await h.openEditor(page, url);
            // The page keeps the time itself; the wrapped putImageData is the
            // fallback for a page that does not.
            times.push(await page.evaluate(() => window.logicpad.firstFrameAt ?? window.firstFrameSeenAt));
            if (i === 0) documentAt = await page.evaluate(() => performance.getEntriesByType('navigation')[0].responseEnd);
            await page.goto(url + 'blank.html');
        }
        return { cold: times[0], documentAt, warm: times.slice(1) };
    } finally {
        await context.close();
    }
}

// Every file of the site, the service worker and what it keeps included.
// The panel's Table of a 16-switch circuit (65,536 rows) in the page,
// from the tap to the text in place, against logicpad-tool table of the
// same file written to a file, each the median of `tableRuns`; the two
// texts must be the same bytes.
const tableRuns = 5;
async function panelTable(url, dir) {
    const { spawnSync } = require('node:child_process');
    fs.writeFileSync(path.join(dir, 'chain16'), spawnSync(path.join(__dirname, 'chain.sh'), ['16']).stdout);
    const native = [];
    let nativeText = '';
    for (let k = 0; k < tableRuns; ++k) {
        const t0 = process.hrtime.bigint();
        const r = spawnSync(process.env.LOGICPAD_TOOL, ['table', 'chain16'], { cwd: dir, maxBuffer: 64 << 20, encoding: 'latin1' });
        native.push(Number(process.hrtime.bigint() - t0) / 1e6);
        nativeText = r.stdout;
    }
    const b = await h.launchBrowser(work);
    try {
        await h.openEditor(b.page, url, '?open=chain16');
        const page = [];
        for (let k = 0; k < tableRuns; ++k) {
            page.push(await b.page.evaluate(() => {
                const t0 = performance.now();
                document.getElementById('panel-table').click();
                return performance.now() - t0;
            }));
        }
        const same = (await b.page.$eval('#panel-text', (e) => e.textContent)) === nativeText;
        return { native: median(native), page: median(page), rows: nativeText.split('\n').length - 2, same };
    } finally {
        await b.context.close();
    }
}

function transferSizes(dir) {
    const rows = [];
    for (const name of fs.readdirSync(dir, { recursive: true }).sort()) {
        if (!fs.statSync(path.join(dir, name)).isFile()) continue;
        const bytes = fs.readFileSync(path.join(dir, name));
        rows.push({ name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
    }
    return rows;
}

async function main() {
    const sizes = transferSizes(process.env.LOGICPAD_SITE);
    const dir = h.copySite(process.env.LOGICPAD_SITE, work);
    fs.writeFileSync(path.join(dir, 'ring'), ring);
    fs.writeFileSync(path.join(dir, 'example'), example);
    fs.writeFileSync(path.join(dir, 'slow-clock'), '10 300 100 40\n5 285 100 1\n');
    fs.writeFileSync(path.join(dir, 'blank.html'), '<!doctype html><title>blank</title>\n');
    fs.writeFileSync(path.join(dir, 'floor.html'), floorPage);
    const server = await h.serve(dir);
    try {
        const kb = (n) => (n / 1024).toFixed(1); // KiB
        console.log('Site transfer size (each file gzip -9; raw in brackets):');
        for (const r of sizes) console.log(`  ${r.name.padEnd(24)} ${kb(r.gzip).padStart(7)} KiB  (${kb(r.raw)} KiB)`);
        const total = sizes.reduce((a, r) => a + r.gzip, 0);
        console.log(`  ${'total'.padEnd(24)} ${kb(total).padStart(7)} KiB  (${(total / 1000).toFixed(1)} kB; target under 250 KB)`);

        const t = await panelTable(server.url, dir);
        console.log(`The panel's Table of a 16-switch circuit (${t.rows} rows), median of ${tableRuns}:`);
        console.log(`  in the page ${t.page.toFixed(0)} ms, logicpad-tool table ${t.native.toFixed(0)} ms ` +
            `(${(t.page / t.native).toFixed(1)} times as long)${t.same ? ', the same bytes' : ', THE TEXTS DIFFER'}`);
        if (!t.same) process.exitCode = 1;

        const ff = await firstFrames(server.url);
        console.log('Navigation to the first frame on the canvas:');
        console.log(
            `  first load, nothing cached      ${ff.cold.toFixed(0)} ms (index.html received after ${ff.documentAt.toFixed(0)} ms)`,
        );
        console.log(
            `  next ${loads} loads                   median ${median(ff.warm).toFixed(0)} ms, ` +
                `min ${Math.min(...ff.warm).toFixed(0)}, max ${Math.max(...ff.warm).toFixed(0)} (target under 150 ms)`,
        );

        const rows = await processorUse(server.url);
        const { blank, floor } = rows;
        console.log(`Processor use of all the browser's processes (${measureSeconds} s each, % of one core):`);
        for (const r of rows) {
            const isBlank = r.label.startsWith('blank');
            const above = isBlank
                ? ''
                : `, ${(r.percent - blank).toFixed(2)} points above blank, ${(r.percent / blank).toFixed(2)} x blank` +
                  (r.label.startsWith('floor') ? '' : `, ${(r.percent / floor).toFixed(2)} x floor`);
            const fps = isBlank ? '' : `, ${r.fps.toFixed(1)} frames/s presented`;
            console.log(`  ${r.label.padEnd(36)} ${r.percent.toFixed(2).padStart(6)} %${above}${fps}`);
            const kinds = Object.entries(r.byKind).sort((x, y) => y[1] - x[1]);
            console.log(`      by process (${r.processes}): ${kinds.map(([k, p]) => `${k} ${p.toFixed(2)}`).join(', ')}`);
        }
        console.log(
            `  blank page, mean of before and after: ${blank.toFixed(2)} %; ` +
                `floor page (canvas shown at ${rows.floorSize}), mean: ${floor.toFixed(2)} %`,
        );
        const ring = rows.find((r) => r.label.startsWith('run mode, ring'));
        console.log(
            `  the ring: ${(ring.percent / floor).toFixed(2)} x the floor page, ${(ring.percent / blank).toFixed(1)} x the blank page`,
        );
        console.log('  (targets: idle and a settled circuit within 0.3 points of blank, the ring at most 15)');
        console.log('  (a running clock keeps the page awake: it wakes for each turn, and sleeps between)');
    } finally {
        server.stop();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});

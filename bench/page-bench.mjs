// Page figures in headless chromium against the built companion (build it first):
//  - full render of a synthetic page of about 3,000 elements, 500 listeners and 20 controlled
//    inputs, triggered through a state setter and timed to the end of the render;
//  - boot to mounted with a portable save of 50 characters beside the executable.
//  - per-keystroke main-thread time typing in a focused field, beside a bare input on an empty
//    page and the same tree rendered by React 18.
// Usage: node bench/page-bench.mjs [--renders N] [--boots N] [--keys N] [--runtime FILE]
// (--runtime serves FILE as /vendor/react.js, to compare two runtimes on the same build)
import { parseArgs } from "node:util";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { APP_ENTRY, startHost } from "../tests/e2e/support/host.mjs";
import { bareInputCosts, keySequence, keystrokeCosts, keystrokeLines, reactCosts, snapshotTree, staticCopyCosts } from "./support/keystrokes.mjs";
import { ms, summary, topFunctions, verdict } from "./support/stats.mjs";
import { serveRuntime } from "./support/runtime.mjs";
import { benchSave } from "./support/saves.mjs";

const { values: options } = parseArgs({
  options: {
    renders: { type: "string", default: "200" },
    boots: { type: "string", default: "20" },
    keys: { type: "string", default: "60" },
    runtime: { type: "string" },
  },
});
const RENDERS = Number(options.renders);
const BOOTS = Number(options.boots);
const KEYS = Number(options.keys);
const VIEWPORT = { width: 1280, height: 800 };
const TYPING_TARGET_RATIO = 3;
const WARMUP_RENDERS = 20;
const RENDER_TARGET_P95_MS = 8;
const BOOT_TARGET_MEDIAN_MS = 100;
const BOOT_TARGET_P95_MS = 150;

// ---------- synthetic page ----------

// Served in place of the application module, so the page, its styles and import map are real.
const SYNTHETIC_PAGE_MODULE = String.raw`
import { createElement as h, useState, useEffect, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { Dices, Heart, Shield, Star, Check } from "lucide-react";

const CARDS = 40;          // 40 cards of about 74 elements: about 3,000 elements
const ROWS = 11;           // 11 row buttons + 1 header button per card = 480 listeners
const FIELDS = 20;         // + 20 controlled inputs = 500 listeners
const ICONS = [Heart, Shield, Star, Check];

let setTick;
let renderCount = 0;

function Row({ card, row, tick, onPick }) {
  const Icon = ICONS[row % ICONS.length];
  return h("li", { className: "flex items-center gap-2 px-2 py-1 odd:bg-stone-900" },
    h("span", { className: "w-32 truncate text-stone-300" }, "Skill " + card + "." + row),
    h("span", { className: "tabular-nums text-amber-400" }, (tick + row) % 13),
    h(Icon, { className: "text-stone-500", size: 14 }),
    h("button", { type: "button", className: "ml-auto rounded bg-stone-800 px-2", onClick: () => onPick(card, row) }, "Use"));
}

function Field({ index, value, onInput }) {
  return h("label", { className: "flex gap-2 p-2" },
    h("span", { className: "text-stone-400" }, "Note " + index),
    h("input", { id: "field-" + index, name: "field-" + index, className: "flex-1 bg-stone-800 px-2", value,
      onChange: (event) => onInput(index, event.target.value) }));
}

function Card({ index, tick, fieldValue, onInput, onPick }) {
  const [open, setOpen] = useState(true);
  useEffect(() => {}, [open]);
  const rows = [];
  for (let row = 0; row < ROWS; row++) rows.push(h(Row, { key: "r" + row, card: index, row, tick, onPick }));
  return h("section", { className: "rounded-lg border border-stone-800 bg-stone-900/60 p-3", "data-card": index },
    h("header", { className: "flex items-center gap-2" },
      h(Dices, { className: "text-amber-500" }),
      h("h3", { className: "font-semibold text-amber-100" }, "Card " + index),
      h("small", { className: "text-stone-400" }, "Lv " + (1 + (index % 10))),
      h("span", { className: "text-xs text-stone-500" }, "tick " + tick),
      h("button", { type: "button", className: "ml-auto text-xs", onClick: () => setOpen((o) => !o) }, open ? "Hide" : "Show")),
    h("ul", { className: "mt-2 divide-y divide-stone-800" }, rows),
    h("footer", { className: "mt-2 flex gap-1 text-xs text-stone-500" },
      h("span", null, "HP ", h("b", null, 10 + (index % 7))),
      h("span", null, "DEF ", h("b", null, 3 + (index % 4))),
      h("span", null, "FOC ", h("b", null, 2 + (index % 3))),
      index < FIELDS ? null : h("span", null, h("i", null, "-"), h("i", null, "-"), h("i", null, "-"))),
    index < FIELDS ? h(Field, { index, value: fieldValue, onInput }) : null);
}

function SyntheticPage() {
  const [tick, set] = useState(0);
  const [fields, setFields] = useState(() => Array.from({ length: FIELDS }, (_, i) => "value " + i));
  const [picked, setPicked] = useState("");
  setTick = set;
  renderCount++;
  const onInput = (index, value) => setFields((old) => old.map((v, i) => (i === index ? value : v)));
  const onPick = (card, row) => setPicked(card + "." + row);
  const cards = [];
  for (let index = 0; index < CARDS; index++) {
    cards.push(h(Card, { key: "c" + index, index, tick, fieldValue: fields[index], onInput, onPick }));
  }
  return h("div", { className: "vaelmoor-app-root min-h-screen" },
    h("div", { id: "bench-scroller", className: "p-2",
      style: { height: "600px", overflow: "auto", display: "grid", gridTemplateColumns: "repeat(4, 1fr)", gap: "8px" } }, cards),
    h("p", null, "picked ", picked));
}

createRoot(document.getElementById("root")).render(h(StrictMode, null, h(SyntheticPage)));

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

window.__bench = {
  // The same tree built by the HTML parser and laid out, no runtime involved: the native floor,
  // in the steps every render has to take whatever the runtime does: read the scroll offsets of
  // every element, drop the laid-out old tree, build and insert the new one, style and lay it out.
  async floor(count) {
    const root = document.getElementById("root");
    const html = root.innerHTML;
    const offsets = [];
    const remove = [];
    const build = [];
    const layout = [];
    for (let i = 0; i < count; i++) {
      await nextFrame();
      const start = performance.now();
      for (const element of root.getElementsByTagName("*")) {
        element.scrollTop;
        element.scrollLeft;
      }
      const read = performance.now();
      root.replaceChildren();
      const removed = performance.now();
      const template = document.createElement("template");
      template.innerHTML = html;
      root.replaceChildren(template.content);
      const built = performance.now();
      document.body.offsetHeight;
      offsets.push(read - start);
      remove.push(removed - read);
      build.push(built - removed);
      layout.push(performance.now() - built);
    }
    return { offsets, remove, build, layout };
  },
  shape() {
    const root = document.getElementById("root");
    return { elements: root.getElementsByTagName("*").length, buttons: root.querySelectorAll("button").length, inputs: root.querySelectorAll("input").length };
  },
  // "typing": a scrolled panel and a focused field with its caret, so restore has work to do;
  // "clicking": nothing focused or scrolled.
  prepare(scenario) {
    const scroller = document.getElementById("bench-scroller");
    if (scenario === "typing") {
      const field = document.getElementById("field-13");
      field.scrollIntoView({ block: "center" });
      field.focus();
      field.setSelectionRange(2, 2);
    } else {
      document.activeElement.blur();
      scroller.scrollTop = 0;
    }
    this.scenario = scenario;
    this.expectedScrollTop = scroller.scrollTop;
  },
  async run(count) {
    const render = [];
    const withLayout = [];
    for (let i = 0; i < count; i++) {
      await nextFrame();
      const start = performance.now();
      setTick(renderCount);
      await Promise.resolve(); // resumes right after the render microtask, before effects
      const rendered = performance.now();
      document.body.offsetHeight; // style and layout of the new tree, which the frame pays next
      render.push(rendered - start);
      withLayout.push(performance.now() - start);
    }
    const focused = document.activeElement;
    const scrollKept = document.getElementById("bench-scroller").scrollTop === this.expectedScrollTop;
    const intact = this.scenario === "typing"
      ? scrollKept && this.expectedScrollTop > 0 && focused.id === "field-13" && focused.selectionStart === 2
      : scrollKept && focused === document.body;
    return { render, withLayout, intact };
  },
};
`;

// ---------- figures ----------

const renameBenchLoop = (frame, file) =>
  // The bench's own layout read after each render shows up as its run function.
  file === APP_ENTRY && frame.functionName === "run" ? "(style + layout forced by the bench after the render)" : null;

async function renderScenario(context, page, scenario) {
  await page.evaluate((name) => window.__bench.prepare(name), scenario);
  await page.evaluate((n) => window.__bench.run(n), WARMUP_RENDERS);
  const result = await page.evaluate((n) => window.__bench.run(n), RENDERS);

  const cdp = await context.newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await cdp.send("Profiler.start");
  await page.evaluate((n) => window.__bench.run(n), 100);
  const { profile } = await cdp.send("Profiler.stop");
  await cdp.detach();
  return { ...result, hot: topFunctions(profile, 6, renameBenchLoop) };
}

async function renderBench(browser) {
  const host = await startHost();
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.route((url) => url.pathname === APP_ENTRY, (route) =>
      route.fulfill({ contentType: "text/javascript", body: SYNTHETIC_PAGE_MODULE }));
    await serveRuntime(page, options.runtime);
    await page.goto(host.url);
    await page.waitForFunction(() => window.__bench !== undefined);
    const shape = await page.evaluate(() => window.__bench.shape());
    const typing = await renderScenario(context, page, "typing");
    const clicking = await renderScenario(context, page, "clicking");
    const keys = keySequence(KEYS);
    await page.evaluate(() => window.__bench.prepare("typing"));
    const keystrokes = await keystrokeCosts(page, "#field-13", keys);
    const snapshot = await snapshotTree(page, "#root", "#field-13");
    const floor = await page.evaluate((n) => window.__bench.floor(n), 50);
    const inert = await staticCopyCosts(page, "#root", "#field-13", keys);
    await context.close();
    const react = await reactCosts(browser, host.url, snapshot, "#field-13", keys, VIEWPORT);
    const bare = await bareInputCosts(browser, keys);
    return { shape, typing, clicking, floor, keystrokes: { ours: keystrokes, react, bare, inert } };
  } finally {
    await host.stop();
  }
}

async function bootBench(browser) {
  const host = await startHost({ save: benchSave() });
  try {
    const runs = [];
    for (let i = 0; i < BOOTS; i++) {
      // A fresh context each time: empty storage, nothing cached.
      const context = await browser.newContext();
      await context.addInitScript(() => {
        new MutationObserver((_, observer) => {
          const root = document.getElementById("root");
          if (root && root.firstElementChild) {
            window.__mountedAt = performance.now();
            observer.disconnect();
          }
        }).observe(document, { childList: true, subtree: true });
      });
      const page = await context.newPage();
      await page.goto(host.url);
      await page.waitForFunction(() => window.__mountedAt !== undefined);
      runs.push(await page.evaluate(() => {
        const navigation = performance.getEntriesByType("navigation")[0];
        const resources = performance.getEntriesByType("resource");
        const save = resources.find((entry) => entry.name.endsWith("/__app_save"));
        // What the start loaded; screens fetched ahead once the page is idle come after.
        const modules = resources.filter((entry) => /\/(src|app|vendor)\/.*\.js/.test(entry.name) && entry.startTime < window.__mountedAt);
        return {
          mounted: window.__mountedAt,
          document: navigation.responseEnd,
          saveRequest: save ? save.responseEnd - save.startTime : NaN,
          saveBytes: save ? save.decodedBodySize : NaN,
          modulesLoaded: Math.max(...modules.map((entry) => entry.responseEnd)),
          modules: modules.length,
          moduleBytes: modules.reduce((sum, entry) => sum + entry.decodedBodySize, 0),
          characters: JSON.parse(localStorage.getItem("vaelmoor_characters_v1") || "[]").length,
        };
      }));
      await context.close();
    }
    return runs;
  } finally {
    await host.stop();
  }
}

async function main() {
  const browser = await launchChromium();
  try {
    const render = await renderBench(browser);
    const { shape } = render;
    console.log(`Full render (${shape.elements} elements, ${shape.buttons + shape.inputs} listeners, ${shape.inputs} controlled inputs; ${RENDERS} renders through a setter, timed to the end of the render)`);
    for (const [label, run] of [
      ["typing (field focused, panel scrolled)", render.typing],
      ["clicking (nothing focused or scrolled)", render.clicking],
    ]) {
      const stats = summary(run.render);
      const frame = summary(run.withLayout);
      console.log(`  ${label}:`);
      console.log(`    render:          median ${ms(stats.median)}, p95 ${ms(stats.p95)}, max ${ms(stats.max)}  (target p95 < ${RENDER_TARGET_P95_MS} ms: ${stats.p95 < RENDER_TARGET_P95_MS ? "met" : "MISSED"})`);
      console.log(`    render + layout: median ${ms(frame.median)}, p95 ${ms(frame.p95)}`);
      console.log(`    focus, caret and scroll as before: ${run.intact ? "yes" : "NO"}`);
      console.log("    hottest functions (self time over 100 renders):");
      for (const line of run.hot) console.log(`      ${line}`);
    }
    const floor = Object.fromEntries(Object.entries(render.floor).map(([step, samples]) => [step, summary(samples).median]));
    const { ours, react, bare, inert } = render.keystrokes;
    console.log(`Keystrokes in a focused field of the page (${KEYS} keys, main-thread TaskDuration per key until the next frame)`);
    for (const line of keystrokeLines({
      "bare input on an empty page": bare,
      [`this runtime (${shape.elements} elements)`]: ours,
      [`React 18 production (${react.elements} elements)`]: react.samples,
      "the same tree as inert HTML": inert,
    }, "bare input on an empty page")) console.log(`  ${line}`);
    const oursMedian = summary(ours.task).median;
    console.log(`  targets: <= ${TYPING_TARGET_RATIO}x the bare input: ${verdict(oursMedian <= TYPING_TARGET_RATIO * summary(bare.task).median)}; ` +
      `cheaper than React 18: ${verdict(oursMedian < summary(react.samples.task).median)}`);
    console.log(`  same tree without the runtime (medians): scroll offsets of every element ${ms(floor.offsets)}, ` +
      `old tree removed ${ms(floor.remove)}, HTML parser build + insert ${ms(floor.build)}, then style + layout ${ms(floor.layout)}`);

    if (BOOTS === 0) return;
    const boots = await bootBench(browser);
    const pick = (key) => summary(boots.map((run) => run[key]));
    const mounted = pick("mounted");
    console.log(`Boot to mounted (save of ${boots[0].characters} characters, ${(boots[0].saveBytes / 1024).toFixed(0)} KB; ${BOOTS} fresh loads)`);
    console.log(`  mounted:           median ${ms(mounted.median)}, p95 ${ms(mounted.p95)}  (target median <= ${BOOT_TARGET_MEDIAN_MS} ms: ${verdict(mounted.median <= BOOT_TARGET_MEDIAN_MS)}, p95 <= ${BOOT_TARGET_P95_MS} ms: ${verdict(mounted.p95 <= BOOT_TARGET_P95_MS)})`);
    console.log(`  page received:     median ${ms(pick("document").median)}`);
    console.log(`  save request:      median ${ms(pick("saveRequest").median)} (synchronous, blocks parsing)`);
    console.log(`  modules loaded:    median ${ms(pick("modulesLoaded").median)} (${boots[0].modules} module files, ${(boots[0].moduleBytes / 1024).toFixed(0)} KB, by the time the page mounted)`);
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`page-bench: ${error.stack || error.message}`);
  process.exit(1);
});

// Character sheet figures in headless chromium against the built companion (build it first):
// a full re-render of the real page (header, sheet, the mounted dialogs) for a level-10
// character with 40 skills, 20 conditions and 30 inventory items, triggered by a click on a
// Focus pip, which runs the whole update pipeline before the render.
// Also: per-keystroke main-thread time typing in the condition tracker's search field over the
// sheet (beside a bare input, React 18 on the same tree and the tree as inert HTML), and a pip
// click to the next frame with a roster of 500 characters beside the same click with one.
// Usage: node bench/sheet-bench.mjs [--renders N] [--keys N] [--clicks N] [--roster N] [--gap MS] [--runtime FILE]
import { parseArgs } from "node:util";
import { VAELMOOR_CLASSES } from "../web/src/data/classes.js";
import { VAELMOOR_CONDITIONS } from "../web/src/data/conditions.js";
import { STANDARD_EQUIPMENT } from "../web/src/data/equipment.js";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { startHost } from "../tests/e2e/support/host.mjs";
import { bareInputCosts, keySequence, keystrokeCosts, keystrokeLines, reactCosts, snapshotTree, staticCopyCosts } from "./support/keystrokes.mjs";
import { serveRuntime } from "./support/runtime.mjs";
import { ms, summary, topFunctions, verdict } from "./support/stats.mjs";
import { actCosts, centre, hotFunctions } from "./support/clicks.mjs";
import { meterWrites, resetWrites, writesLine, writesPer } from "./support/writes.mjs";

const { values: options } = parseArgs({
  options: {
    renders: { type: "string", default: "200" },
    keys: { type: "string", default: "60" },
    clicks: { type: "string", default: "60" },
    roster: { type: "string", default: "500" },
    gap: { type: "string", default: "250" },
    runtime: { type: "string" },
    only: { type: "string" },
    profile: { type: "boolean", default: false },
  },
});
const RENDERS = Number(options.renders);
const KEYS = Number(options.keys);
const CLICKS = Number(options.clicks);
const ROSTER = Number(options.roster);
const WARMUP_RENDERS = 20;
const HISTORY_STEPS = 100;
const TARGET_P95_MS = 4;
const TYPING_TARGET_RATIO = 3;
const ROSTER_TARGET_RATIO = 2;
const VIEWPORT = { width: 1400, height: 900 };
// A quick player's pace between clicks; the writes of one click run after its frame, in the gap.
const CLICK_GAP_MS = Number(options.gap);
const SEARCH_FIELD = '[aria-label="Search conditions"]';

// ---------- the character ----------

const LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 5, Monk: 0, Rogue: 5, Tinker: 0, Warlock: 0, Wizard: 0 };
// Conditions that end or change the test itself (death, the Cursed Focus hold) stay out.
const LEFT_OUT_CONDITIONS = new Set(["Dead", "Dying", "Unconscious", "Cursed"]);

function benchCharacter() {
  const classSkills = ["Fighter", "Rogue"].flatMap((name) => VAELMOOR_CLASSES.find((c) => c.name === name).skills);
  const skills = classSkills.slice(0, 40).map((template, index) => ({
    id: `${template.id}_bench`,
    name: template.name,
    className: template.className,
    description: template.description,
    typeTags: [...template.typeTags],
    ...(template.focusCost === undefined ? {} : { focusCost: template.focusCost }),
    origin: "Class",
    exhausted: index % 5 === 0,
  }));
  const activeConditions = VAELMOOR_CONDITIONS.map((c) => c.name).filter((name) => !LEFT_OUT_CONDITIONS.has(name)).slice(0, 20);
  const inventory = STANDARD_EQUIPMENT.slice(0, 30).map((item, index) => ({
    id: `inv_bench_${index}`,
    name: item.name,
    quantity: 1 + (index % 3),
    category: item.category,
    notes: item.notes || item.description || "",
  }));
  return {
    id: "char_1730000000000_bnch",
    createdAt: 1730000000000,
    updatedAt: 1730000000000,
    name: "Sera Valewind",
    playerName: "Player 1",
    race: "Human",
    totalLevel: 10,
    classLevels: LEVELS,
    attributes: { STR: 4, DEX: 5, CON: 3, INT: 3, WIS: 2, CHA: 2 },
    baseAttributes: { STR: 4, DEX: 5, CON: 3, INT: 3, WIS: 2, CHA: 2 },
    currentHp: 20,
    focus: 2,
    coins: 240,
    socialLevel: 6,
    skills,
    activeConditions,
    inventory,
    equippedItems: [],
    attacks: [],
    followers: [],
  };
}

// The bench character first (the one shown), then lighter copies of it (about 5 KB each, a
// played mid-level character) under other ids and names.
function benchSave(count = 1) {
  const character = benchCharacter();
  const characters = [character];
  for (let i = 1; i < count; i++) {
    characters.push({
      ...character,
      id: `char_${1730000000000 + i}_r${String(i).padStart(3, "0")}`,
      name: `Roster member ${i}`,
      skills: character.skills.slice(0, 10),
      inventory: character.inventory.slice(0, 8),
      activeConditions: character.activeConditions.slice(0, 2),
    });
  }
  return { version: 2, characters, treasureVault: [], activeCharacterId: character.id, savedAt: new Date(0).toISOString() };
}

// ---------- in the page ----------

// Clicks pips 5 and 2 by turns, so every click changes Focus and passes the whole pipeline.
async function pipRenders(count) {
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const render = [];
  const withEffects = [];
  const withLayout = [];
  for (let i = 0; i < count; i++) {
    await nextFrame();
    const pip = document.querySelector(`[aria-label="Focus pip ${i % 2 === 0 ? 5 : 2}"]`);
    const start = performance.now();
    pip.click(); // the handler and the pipeline run here, the render is queued
    await Promise.resolve(); // resumes right after the render, before its effects
    const rendered = performance.now();
    await Promise.resolve(); // effects: local storage and the save-file write
    const settled = performance.now();
    document.body.offsetHeight; // style and layout of the new tree, which the frame pays next
    render.push(rendered - start);
    withEffects.push(settled - start);
    withLayout.push(performance.now() - start);
  }
  return { render, withEffects, withLayout, focus: document.querySelector('[aria-label="Current Focus"] span').textContent };
}

// The same tree built by the HTML parser, no runtime: the native floor (run last: it replaces the
// page's elements and their listeners).
async function nativeFloor(count) {
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const root = document.getElementById("root");
  const html = root.innerHTML;
  const build = [];
  for (let i = 0; i < count; i++) {
    await nextFrame();
    const start = performance.now();
    const template = document.createElement("template");
    template.innerHTML = html;
    root.replaceChildren(template.content);
    build.push(performance.now() - start);
  }
  return build;
}

function pageShape() {
  const root = document.getElementById("root");
  return {
    elements: root.getElementsByTagName("*").length,
    buttons: root.querySelectorAll("button").length,
    inputs: root.querySelectorAll("input").length,
  };
}

// ---------- figures ----------

const renamePipLoop = (frame) =>
  // The bench's own layout read after each render shows up as its loop function.
  frame.functionName === "pipRenders" ? "(style + layout forced by the bench after the render)" : null;

// Time from a pip click to the next frame, as the player sees it (storage effects included).
async function pipToFrame([count, gapMs]) {
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const samples = [];
  for (let i = 0; i < count; i++) {
    await nextFrame();
    await new Promise((resolve) => setTimeout(resolve, gapMs)); // writes of the last click done
    const pip = document.querySelector(`[aria-label="Focus pip ${i % 2 === 0 ? 5 : 2}"]`);
    const start = performance.now();
    pip.click();
    await new Promise((resolve) => requestAnimationFrame(resolve));
    samples.push(performance.now() - start);
  }
  return samples;
}

async function openSheet(browser, save, viewport) {
  const host = await startHost({ save });
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  // The page's own questions (none are expected) must not stall the loop.
  page.on("dialog", (dialog) => dialog.accept(dialog.defaultValue()).catch(() => {}));
  await serveRuntime(page, options.runtime);
  await meterWrites(page);
  await page.goto(host.url);
  await page.waitForSelector('[aria-label="Focus pip 5"]');
  await page.waitForTimeout(300);
  return { host, context, page, async close() { await context.close(); await host.stop(); } };
}

async function rosterClicks(browser, characters) {
  const save = benchSave(characters);
  const bytes = Buffer.byteLength(JSON.stringify(save));
  const sheet = await openSheet(browser, save, VIEWPORT);
  try {
    // A full undo history first: every measured click pushes out its oldest step.
    await sheet.page.evaluate(pipToFrame, [HISTORY_STEPS, 40]);
    await sheet.page.waitForTimeout(CLICK_GAP_MS);
    const samples = await sheet.page.evaluate(pipToFrame, [CLICKS, CLICK_GAP_MS]);
    // Main-thread time of a real mouse click, the writes queued for after its frame included.
    const spots = [await centre(sheet.page, '[aria-label="Focus pip 5"]'), await centre(sheet.page, '[aria-label="Focus pip 2"]')];
    const click = (i) => sheet.page.mouse.click(spots[i % 2].x, spots[i % 2].y);
    const wait = () => sheet.page.waitForTimeout(CLICK_GAP_MS);
    await resetWrites(sheet.page);
    const tasks = await actCosts(sheet.page, CLICKS, click, wait, 0);
    await sheet.page.waitForTimeout(CLICK_GAP_MS);
    const writes = await writesPer(sheet.page, CLICKS);
    const hot = options.profile ? await hotFunctions(sheet.page, 40, click, wait, 12) : [];
    return { samples, tasks, bytes, hot, writes };
  } finally {
    await sheet.close();
  }
}

// The same mouse click on a bare button of an empty page: the floor of any click.
async function bareButtonClicks(browser) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  try {
    await page.setContent('<button id="bare" style="margin:40px;padding:8px">Bare</button><script>document.getElementById("bare").onclick = () => {};</script>');
    const spot = await centre(page, "#bare");
    return await actCosts(page, CLICKS, () => page.mouse.click(spot.x, spot.y), () => page.waitForTimeout(CLICK_GAP_MS));
  } finally {
    await context.close();
  }
}

async function conditionSearchKeystrokes(browser) {
  const keys = keySequence(KEYS);
  const sheet = await openSheet(browser, benchSave(), VIEWPORT);
  try {
    await sheet.page.locator("header button", { hasText: "Conditions" }).first().click();
    await sheet.page.waitForSelector(SEARCH_FIELD);
    const ours = await keystrokeCosts(sheet.page, SEARCH_FIELD, keys);
    const elements = await sheet.page.evaluate(() => document.getElementById("root").getElementsByTagName("*").length);
    await sheet.page.fill(SEARCH_FIELD, "");
    const snapshot = await snapshotTree(sheet.page, "#root", SEARCH_FIELD);
    const inert = await staticCopyCosts(sheet.page, "#root", SEARCH_FIELD, keys);
    const react = await reactCosts(browser, sheet.host.url, snapshot, SEARCH_FIELD, keys, VIEWPORT);
    const bare = await bareInputCosts(browser, keys);
    return { ours, react, bare, inert, elements };
  } finally {
    await sheet.close();
  }
}

async function pipBench(browser) {
  const sheet = await openSheet(browser, benchSave(), VIEWPORT);
  try {
    const { page, context } = sheet;
    const shape = await page.evaluate(pageShape);
    await page.evaluate(pipRenders, WARMUP_RENDERS);
    const run = await page.evaluate(pipRenders, RENDERS);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
    await page.evaluate(pipRenders, 100);
    const { profile } = await cdp.send("Profiler.stop");
    await cdp.detach();
    const floor = summary(await page.evaluate(nativeFloor, 50));
    return { shape, run, profile, floor };
  } finally {
    await sheet.close();
  }
}

async function main() {
  const browser = await launchChromium();
  try {
    if (options.only !== "roster") await pageFigures(browser);
    await rosterFigures(browser);
  } finally {
    await browser.close();
  }
}

async function pageFigures(browser) {
  {
    const { shape, run, profile, floor } = await pipBench(browser);
    const render = summary(run.render);
    const effects = summary(run.withEffects);
    const layout = summary(run.withLayout);
    console.log(
      `Sheet re-render on a Focus pip click (level 10, 40 skills, 20 conditions, 30 items; ${shape.elements} elements, ` +
        `${shape.buttons} buttons, ${shape.inputs} inputs; ${RENDERS} clicks, pipeline included)`,
    );
    console.log(`  render:                median ${ms(render.median)}, p95 ${ms(render.p95)}, max ${ms(render.max)}  (target p95 <= ${TARGET_P95_MS} ms: ${verdict(render.p95 <= TARGET_P95_MS)})`);
    console.log(`  + effects (storage):   median ${ms(effects.median)}, p95 ${ms(effects.p95)}`);
    console.log(`  + style and layout:    median ${ms(layout.median)}, p95 ${ms(layout.p95)}`);
    console.log(`  same tree from the HTML parser, no runtime: build + replace median ${ms(floor.median)}, p95 ${ms(floor.p95)}`);
    console.log(`  Focus shown after the last click: ${run.focus}`);
    console.log("  hottest functions (self time over 100 clicks):");
    for (const line of topFunctions(profile, 8, renamePipLoop)) console.log(`    ${line}`);

    const typing = await conditionSearchKeystrokes(browser);
    console.log(`Keystrokes in the condition tracker's search field over the sheet (${KEYS} keys, main-thread TaskDuration per key until the next frame)`);
    for (const line of keystrokeLines({
      "bare input on an empty page": typing.bare,
      [`this runtime (${typing.elements} elements)`]: typing.ours,
      [`React 18 production (${typing.react.elements} elements)`]: typing.react.samples,
      "the same tree as inert HTML": typing.inert,
    }, "bare input on an empty page")) console.log(`  ${line}`);
    const oursMedian = summary(typing.ours.task).median;
    console.log(`  targets: <= ${TYPING_TARGET_RATIO}x the bare input: ${verdict(oursMedian <= TYPING_TARGET_RATIO * summary(typing.bare.task).median)}; ` +
      `cheaper than React 18: ${verdict(oursMedian < summary(typing.react.samples.task).median)}`);
  }
}

async function rosterFigures(browser) {
  {
    const one = await rosterClicks(browser, 1);
    const many = await rosterClicks(browser, ROSTER);
    console.log(`Focus pip click to the next frame, by roster size (${CLICKS} clicks each, ${CLICK_GAP_MS} ms apart)`);
    for (const [label, result] of [["1 character", one], [`${ROSTER} characters`, many]]) {
      const figures = summary(result.samples);
      console.log(`  ${label.padEnd(16)} (${(result.bytes / 1024).toFixed(0)} KB): median ${ms(figures.median)}, p95 ${ms(figures.p95)}`);
    }
    const ratio = summary(many.samples).median / summary(one.samples).median;
    console.log(`  ${ROSTER} against 1: ${ratio.toFixed(2)}x (target <= ${ROSTER_TARGET_RATIO}x: ${verdict(ratio <= ROSTER_TARGET_RATIO)})`);
    const bare = await bareButtonClicks(browser);
    const base = summary(bare.task).median;
    console.log(`Focus pip mouse click, main-thread TaskDuration per click until its after-frame writes are done (${CLICKS} clicks each, after ${HISTORY_STEPS} clicks that fill the undo history)`);
    for (const [label, result] of [["bare button", bare], ["1 character", one.tasks], [`${ROSTER} characters`, many.tasks]]) {
      const task = summary(result.task);
      const part = (name) => ms(summary(result[name]).median);
      console.log(`  ${label.padEnd(16)} median ${ms(task.median)}, p95 ${ms(task.p95)} (script ${part("script")}, style ${part("style")}, ` +
        `layout ${part("layout")}); ${(task.median / base).toFixed(2)}x the bare button`);
    }
    const clickRatio = summary(many.tasks.task).median / summary(one.tasks.task).median;
    const oneRatio = summary(one.tasks.task).median / base;
    console.log(`  targets: 1 character <= 3x the bare button: ${verdict(oneRatio <= 3)}; ${ROSTER} characters <= 1.3x the 1-character click ` +
      `(${clickRatio.toFixed(2)}x): ${verdict(clickRatio <= 1.3)}`);
    console.log(`Writes of a Focus pip mouse click with a full ${HISTORY_STEPS}-step undo history`);
    for (const [label, result] of [["1 character", one], [`${ROSTER} characters`, many]]) console.log(`  ${label.padEnd(16)} ${writesLine(result.writes)}`);
    for (const [label, result] of [["1 character", one], [`${ROSTER} characters`, many]]) {
      if (result.hot.length === 0) continue;
      console.log(`  hottest functions of a click with ${label} (self time, the after-frame writes included):`);
      for (const line of result.hot) console.log(`    ${line}`);
    }
  }
}

main().catch((error) => {
  console.error(`sheet-bench: ${error.stack || error.message}`);
  process.exit(1);
});

// Character sheet figures in headless chromium against the built companion (build it first):
// a full re-render of the real page (header, sheet, the mounted dialogs) for a level-10
// character with 40 skills, 20 conditions and 30 inventory items, triggered by a click on a
// Focus pip, which runs the whole update pipeline before the render.
// Usage: node bench/sheet-bench.mjs [--renders N]
import { parseArgs } from "node:util";
import { VAELMOOR_CLASSES } from "../web/src/data/classes.js";
import { VAELMOOR_CONDITIONS } from "../web/src/data/conditions.js";
import { STANDARD_EQUIPMENT } from "../web/src/data/equipment.js";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { startHost } from "../tests/e2e/support/host.mjs";

const { values: options } = parseArgs({ options: { renders: { type: "string", default: "200" } } });
const RENDERS = Number(options.renders);
const WARMUP_RENDERS = 20;
const TARGET_P95_MS = 8;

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

function benchSave() {
  const character = benchCharacter();
  return { version: 2, characters: [character], treasureVault: [], activeCharacterId: character.id, savedAt: new Date(0).toISOString() };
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

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}

function summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return { median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95), max: sorted[sorted.length - 1] };
}

const ms = (value) => `${value.toFixed(2)} ms`;

function topFunctions(profile, count) {
  const selfTime = new Map();
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  for (let i = 0; i < profile.samples.length; i++) {
    const frame = byId.get(profile.samples[i]).callFrame;
    const file = frame.url ? frame.url.replace(/^.*\/\/[^/]+/, "").replace(/\?.*$/, "") : "";
    // The bench's own layout read after each render shows up as its loop function.
    const name = frame.functionName === "pipRenders"
      ? "(style + layout forced by the bench after the render)"
      : `${frame.functionName || "(anonymous)"}${file ? ` ${file}` : ""}`;
    selfTime.set(name, (selfTime.get(name) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  const total = [...selfTime.values()].reduce((a, b) => a + b, 0);
  return [...selfTime.entries()]
    .filter(([name]) => !name.startsWith("(idle)") && !name.startsWith("(program)"))
    .sort((a, b) => b[1] - a[1])
    .slice(0, count)
    .map(([name, time]) => `${((100 * time) / total).toFixed(1).padStart(5)} %  ${name}`);
}

async function main() {
  const host = await startHost({ save: benchSave() });
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
    const page = await context.newPage();
    // The page's own questions (none are expected) must not stall the loop.
    page.on("dialog", (dialog) => dialog.accept(dialog.defaultValue()).catch(() => {}));
    await page.goto(host.url);
    await page.waitForSelector('[aria-label="Focus pip 5"]');
    await page.waitForTimeout(300);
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
    await context.close();

    const render = summary(run.render);
    const effects = summary(run.withEffects);
    const layout = summary(run.withLayout);
    console.log(
      `Sheet re-render on a Focus pip click (level 10, 40 skills, 20 conditions, 30 items; ${shape.elements} elements, ` +
        `${shape.buttons} buttons, ${shape.inputs} inputs; ${RENDERS} clicks, pipeline included)`,
    );
    console.log(`  render:                median ${ms(render.median)}, p95 ${ms(render.p95)}, max ${ms(render.max)}  (target p95 < ${TARGET_P95_MS} ms: ${render.p95 < TARGET_P95_MS ? "met" : "MISSED"})`);
    console.log(`  + effects (storage):   median ${ms(effects.median)}, p95 ${ms(effects.p95)}`);
    console.log(`  + style and layout:    median ${ms(layout.median)}, p95 ${ms(layout.p95)}`);
    console.log(`  same tree from the HTML parser, no runtime: build + replace median ${ms(floor.median)}, p95 ${ms(floor.p95)}`);
    console.log(`  Focus shown after the last click: ${run.focus}`);
    console.log("  hottest functions (self time over 100 clicks):");
    for (const line of topFunctions(profile, 8)) console.log(`    ${line}`);
  } finally {
    await browser.close();
    await host.stop();
  }
}

main().catch((error) => {
  console.error(`sheet-bench: ${error.stack || error.message}`);
  process.exit(1);
});

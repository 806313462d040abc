// Skill and class-dialog figures in headless chromium against the built companion (build it
// first), each beside a key pressed in a bare input on an empty page: on the sheet of a level-10
// Tinker and Rogue with 40 skills, a skill's action menu opened and closed, one of its actions
// used, an exhaust box toggled; in the Gadgets dialog's workshop a key in the gadget's name and a
// click on a function; in the PDF preview its opening and the date box, with the longest task
// each starts and how long until the first frame shows that the click was taken.
// Usage: node bench/skills-bench.mjs [--clicks N] [--runtime FILE]
import { parseArgs } from "node:util";
import { VAELMOOR_CLASSES } from "../web/src/data/classes.js";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { startHost } from "../tests/e2e/support/host.mjs";
import { actCosts, centre } from "./support/clicks.mjs";
import { bareInputCosts, keySequence, keystrokeCosts } from "./support/keystrokes.mjs";
import { serveRuntime } from "./support/runtime.mjs";
import { ms, summary, verdict } from "./support/stats.mjs";

const { values: options } = parseArgs({
  options: { clicks: { type: "string", default: "40" }, pdf: { type: "string", default: "8" }, runtime: { type: "string" } },
});
const CLICKS = Number(options.clicks);
const PDF_RUNS = Number(options.pdf);
const TARGET_RATIO = 3;
// Longer than this without a frame is a stall the player notices.
const FEEDBACK_TARGET_MS = 100;
const VIEWPORT = { width: 1400, height: 900 };
const LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 0, Monk: 0, Rogue: 5, Tinker: 5, Warlock: 0, Wizard: 0 };

function benchCharacter() {
  const templates = ["Tinker", "Rogue"].flatMap((name) => VAELMOOR_CLASSES.find((c) => c.name === name).skills);
  const skills = templates.slice(0, 40).map((template) => ({
    id: `${template.id}_bench`,
    name: template.name,
    className: template.className,
    description: template.description,
    typeTags: [...template.typeTags],
    ...(template.focusCost === undefined ? {} : { focusCost: template.focusCost }),
    origin: "Class",
    exhausted: false,
  }));
  return {
    id: "char_1730000000000_skil",
    createdAt: 1730000000000,
    updatedAt: 1730000000000,
    name: "Oren Coilwright",
    playerName: "Player 1",
    race: "Human",
    totalLevel: 10,
    classLevels: LEVELS,
    attributes: { STR: 2, DEX: 5, CON: 3, INT: 5, WIS: 2, CHA: 2 },
    currentHp: 30,
    focus: 6,
    skills,
    inventory: [],
    equippedItems: [],
    attacks: [],
    followers: [],
    activeConditions: [],
    coins: 0,
    notes: "",
  };
}

async function openSheet(browser) {
  const character = benchCharacter();
  const save = { version: 2, characters: [character], treasureVault: [], activeCharacterId: character.id, savedAt: new Date(0).toISOString() };
  const host = await startHost({ save });
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  // Questions an action asks are cancelled: the click's own cost is what is measured.
  page.on("dialog", (dialog) => dialog.dismiss().catch(() => {}));
  await serveRuntime(page, options.runtime);
  await page.goto(host.url);
  await page.waitForSelector("[data-skill-id]");
  await page.waitForTimeout(300);
  return { page, async close() { await context.close(); await host.stop(); } };
}

// The first skill whose menu holds a test rolled in a mode (a click on "Normal").
async function skillWithTest(page) {
  const ids = await page.$$eval('[data-skill-id] button[aria-haspopup="menu"]', (buttons) => buttons.map((b) => b.closest("[data-skill-id]").dataset.skillId));
  for (const id of ids) {
    const row = `[data-skill-id="${id}"]`;
    await page.click(`${row} button[aria-haspopup="menu"]`);
    const normal = await page.$(`${row} [role="menu"] button[aria-label$=": Normal"]:not([disabled])`);
    await page.click(`${row} button[aria-haspopup="menu"]`);
    if (normal) return { id, row, count: ids.length };
  }
  return { id: ids[0], row: `[data-skill-id="${ids[0]}"]`, count: ids.length };
}

async function sheetFigures(browser) {
  const sheet = await openSheet(browser);
  try {
    const { page } = sheet;
    const found = await skillWithTest(page);
    const menuButton = `${found.row} button[aria-haspopup="menu"]`;
    // Open and close by turns.
    const toggleMenu = await actCosts(page, CLICKS, async () => page.mouse.click(...Object.values(await centre(page, menuButton))));
    // An action used: the menu open before each click; the dice roller it may open is closed after.
    const normal = `${found.row} [role="menu"] button[aria-label$=": Normal"], ${found.row} [role="menu"] button[role="menuitem"]`;
    const useAction = await actCosts(page, Math.max(10, Math.floor(CLICKS / 2)), async () => page.mouse.click(...Object.values(await centre(page, normal))), async () => {
      await closeOpenDialogs(page);
      if (!(await page.$(`${found.row} [role="menu"]`))) await page.click(menuButton);
    });
    await closeOpenDialogs(page);
    if (await page.$(`${found.row} [role="menu"]`)) await page.click(menuButton);
    const box = '[data-skill-id] input[type="checkbox"][name^="exhausted-"]';
    const exhaust = await actCosts(page, CLICKS, async () => page.mouse.click(...Object.values(await centre(page, box))));
    const elements = await page.evaluate(() => document.getElementById("root").getElementsByTagName("*").length);

    await page.getByRole("button", { name: "Gadgets", exact: true }).click();
    await page.getByRole("button", { name: "Build new gadget" }).click();
    const nameField = '[data-dialog="gadgets"] input[data-autofocus]';
    await page.waitForSelector(nameField);
    const gadgetKeys = await keystrokeCosts(page, nameField, keySequence(CLICKS));
    const fnBox = '[data-dialog="gadgets"] li input[type="checkbox"]';
    const gadgetFunction = await actCosts(page, CLICKS, async () => page.mouse.click(...Object.values(await centre(page, fnBox))));
    const functions = await page.locator(fnBox).count();
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    return { toggleMenu, useAction, exhaust, gadgetKeys, gadgetFunction, elements, skills: found.count, functions };
  } finally {
    await sheet.close();
  }
}

async function closeOpenDialogs(page) {
  for (let i = 0; i < 3 && (await page.$('[role="dialog"]')); i++) {
    await page.keyboard.press("Escape");
    await page.waitForTimeout(30);
  }
}

// In the page: from the act to the first drawn frame, the longest task until the sheet's pages
// are shown, and the time until then.
async function pdfTiming(page, act, ready) {
  await page.evaluate(() => {
    window.__longest = 0;
    window.__observer?.disconnect();
    window.__observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
    });
    window.__observer.observe({ type: "longtask" });
  });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  await page.evaluate(() => {
    window.__start = performance.now();
    window.__firstFrame = new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now() - window.__start)));
  });
  await act();
  const firstFrame = await page.evaluate(() => window.__firstFrame);
  await page.waitForFunction(ready, null, { timeout: 20000 });
  const total = await page.evaluate(() => performance.now() - window.__start);
  await page.waitForTimeout(50);
  const longest = await page.evaluate(() => window.__longest);
  return { firstFrame, total, longest };
}

async function pdfFigures(browser) {
  const sheet = await openSheet(browser);
  try {
    const { page } = sheet;
    const pagesShown = () => document.querySelector(".vaelmoor-pdf-sheet") !== null && !document.querySelector('[data-dialog="pdf-preview"] [role="status"]:not([aria-live])');
    const open = [];
    const dated = [];
    for (let i = 0; i < PDF_RUNS; i++) {
      open.push(await pdfTiming(page, () => page.locator("button", { hasText: "Save PDF" }).first().click(), pagesShown));
      const box = '[data-dialog="pdf-preview"] input[type="checkbox"]';
      dated.push(await pdfTiming(page, () => page.click(box), pagesShown));
      await page.keyboard.press("Escape");
      await page.waitForSelector('[data-dialog="pdf-preview"]', { state: "detached" });
    }
    return { open, dated };
  } finally {
    await sheet.close();
  }
}

function line(label, samples, base) {
  const task = summary(samples.task);
  const part = (name) => summary(samples[name]).median.toFixed(2);
  const ratio = task.median / base;
  return `${label.padEnd(44)} median ${ms(task.median)}, p95 ${ms(task.p95)} (script ${part("script")}, style ${part("style")}, ` +
    `layout ${part("layout")}); ${ratio.toFixed(2)}x the bare input (<= ${TARGET_RATIO}x: ${verdict(ratio <= TARGET_RATIO)})`;
}

function pdfLine(label, runs) {
  const pick = (key) => summary(runs.map((run) => run[key]));
  const first = pick("firstFrame");
  return `${label.padEnd(28)} first frame median ${ms(first.median)}, max ${ms(first.max)} (<= ${FEEDBACK_TARGET_MS} ms: ${verdict(first.max <= FEEDBACK_TARGET_MS)}); ` +
    `pages shown median ${ms(pick("total").median)}; longest task median ${ms(pick("longest").median)}, max ${ms(pick("longest").max)}`;
}

async function main() {
  const browser = await launchChromium();
  try {
    const bare = await bareInputCosts(browser, keySequence(CLICKS));
    const base = summary(bare.task).median;
    const sheet = await sheetFigures(browser);
    console.log(`Clicks and keys on the sheet of a level-10 Tinker and Rogue (40 skills, ${sheet.skills} with an action menu, ${sheet.elements} elements; ` +
      `main-thread TaskDuration from the act to the next frame and what waits for after it; ${CLICKS} each)`);
    console.log(`  ${line("key in a bare input on an empty page", bare, base)}`);
    console.log(`  ${line("a skill's action menu opened or closed", sheet.toggleMenu, base)}`);
    console.log(`  ${line("an action used from the menu", sheet.useAction, base)}`);
    console.log(`  ${line("an exhaust box toggled", sheet.exhaust, base)}`);
    console.log(`  ${line("key in the Gadgets workshop's name field", sheet.gadgetKeys, base)}`);
    console.log(`  ${line(`a function clicked in it (${sheet.functions} known)`, sheet.gadgetFunction, base)}`);
    const pdf = await pdfFigures(browser);
    console.log(`PDF preview (${PDF_RUNS} runs; the first frame after the click shows it was taken)`);
    console.log(`  ${pdfLine("opening the preview", pdf.open)}`);
    console.log(`  ${pdfLine("the date box clicked", pdf.dated)}`);
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`skills-bench: ${error.stack || error.message}`);
  process.exit(1);
});

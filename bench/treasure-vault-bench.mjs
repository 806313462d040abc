// Treasure vault figures in headless chromium against the built companion (build it first):
// main-thread time of a click in the treasure view with a vault of 500 treasures, beside the
// same clicks with a vault of 5 and a key pressed in a bare input on an empty page. Picking
// another treasure in the ledger redraws the shown treasure and the ledger; a rename also saves
// the whole vault (local storage and the save file).
// Run by bench/treasure-bench.mjs (npm run bench:treasure), or alone: node bench/treasure-vault-bench.mjs [--clicks N] [--vault N] [--runtime FILE]
import { readFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { runInNewContext } from "node:vm";
import { pathToFileURL } from "node:url";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { startHost } from "../tests/e2e/support/host.mjs";
import { bareInputCosts, keySequence, keystrokeCosts } from "./support/keystrokes.mjs";
import { actCosts as clickCosts, centre, hotFunctions } from "./support/clicks.mjs";
import { serveRuntime } from "./support/runtime.mjs";
import { meterWrites, resetWrites, writesLine, writesPer } from "./support/writes.mjs";
import { ms, summary, verdict } from "./support/stats.mjs";

const TARGET_RATIO = 3;
const VIEWPORT = { width: 1400, height: 900 };
const TABLES = new URL("../web/treasure/tables.js", import.meta.url);

const character = {
  id: "char_1730000000000_vlt1",
  name: "Ivo Marsh",
  race: "Human",
  totalLevel: 3,
  classLevels: { Cleric: 0, Diplomatic: 0, Fighter: 3, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 },
  attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 },
  currentHp: 10,
  focus: 2,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  followers: [],
  activeConditions: [],
};

// Treasures from the game's own tables when they can generate, else written out here.
function treasures(count) {
  const sandbox = { window: {} };
  try {
    runInNewContext(readFileSync(TABLES, "utf8"), sandbox);
  } catch {
    // A tables script that does not run here leaves the written-out treasures.
  }
  const generate = sandbox.window.VaelmoorTables?.generateTreasureItem;
  return Array.from({ length: count }, (_, index) => {
    if (typeof generate === "function") return { ...generate({ includeTableLStyle: true }), id: `bench_${index}` };
    return {
      id: `bench_${index}`, name: `Swift Band of Hoarfrost ${index}`, itemType: "Worn", baseType: "Ring", coreName: "Band",
      prefixes: ["Swift"], suffixes: ["of Hoarfrost"], effects: ["+1 DEX", "Resistant to Cold damage"], valueText: "",
      styleCondition: "Dusty", styleOrigin: "Elven", styleAge: "10–60 years", classRequirement: "",
      rollLog: Array.from({ length: 8 }, (_, roll) => ({ tableName: `Table ${roll}`, rollType: "d66", rolledValue: 11 + roll, rollRolls: [1, 1 + roll % 6], outcome: "A roll of the bench" })),
      timestamp: new Date(0).toISOString(),
      lore: "Cut from river ice by an elven smith who sang while she worked; the song is said to linger in the band on cold nights.",
    };
  });
}

async function vaultClicks(browser, size, clicks, runtime) {
  const vault = treasures(size);
  const save = { version: 2, characters: [character], treasureVault: vault, activeCharacterId: character.id, savedAt: new Date(0).toISOString() };
  const host = await startHost({ save });
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const page = await context.newPage();
    await serveRuntime(page, runtime);
    await meterWrites(page);
    await page.goto(host.url);
    await page.getByRole("button", { name: "Treasure Vault", exact: true }).click();
    await page.waitForSelector('[data-vault-entry="bench_1"]');
    await page.waitForTimeout(300);
    // Two treasures by turns: every click shows another one.
    const spots = [await centre(page, '[data-vault-entry="bench_1"]'), await centre(page, '[data-vault-entry="bench_2"]')];
    const select = await clickCosts(page, clicks, (i) => page.mouse.click(spots[i % 2].x, spots[i % 2].y));
    const shape = await page.evaluate(() => ({
      elements: document.getElementById("root").getElementsByTagName("*").length,
      rows: document.querySelectorAll("[data-vault-entry]").length,
    }));
    shape.bytes = JSON.stringify(vault).length;
    // A rename by its button: the field holds another name before each click.
    const field = page.getByLabel("Rename treasure");
    // The button moves with the title's height, so it is found anew before each click.
    let renameSpot = null;
    const renameCount = Math.max(10, Math.floor(clicks / 3));
    const rename = await clickCosts(page, renameCount, () => page.mouse.click(renameSpot.x, renameSpot.y), async (i) => {
      await field.fill(`Bench name ${i}`);
      renameSpot = await centre(page, 'button[type="submit"]:text("Rename")');
      if (i === 6) await resetWrites(page); // after the warm-up renames
    });
    await page.waitForTimeout(300);
    const writes = await writesPer(page, renameCount);
    const renamed = await page.locator(".treasure-title").textContent();
    // Where a rename's time goes: a few more, under the sampling profiler (kept apart from the figures).
    const hot = await hotFunctions(page, 10, () => page.mouse.click(renameSpot.x, renameSpot.y), async (i) => {
      await field.fill(`Profiled name ${i}`);
      renameSpot = await centre(page, 'button[type="submit"]:text("Rename")');
    });
    // Typing: a key in the rename field, then in the hand-made form's name field.
    const keys = keySequence(clicks);
    const renameKeys = await keystrokeCosts(page, '[aria-label="Rename treasure"]', keys);
    await page.getByRole("button", { name: "＋ Create Item" }).click();
    await page.waitForSelector('[aria-label="Create Item by Hand"] input');
    const formKeys = await keystrokeCosts(page, '[aria-label="Create Item by Hand"] input', keys);
    await page.keyboard.press("Escape");
    if (!renamed.startsWith("Bench name")) throw new Error(`the rename clicks did not rename (title "${renamed}")`);
    const beforeFrame = await page.evaluate(workBeforeFrame, renameCount);
    return { select, rename, renameKeys, formKeys, beforeFrame, shape, hot, writes };
  } finally {
    await context.close();
    await host.stop();
  }
}

// In the page: the click's own work before its frame can be drawn (handler, render, effects,
// style and layout), without what waits for after the frame; for picking and for renaming.
async function workBeforeFrame(count) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const field = document.querySelector('[aria-label="Rename treasure"]');
  const setField = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  const rename = [...document.querySelectorAll("button")].find((b) => b.textContent === "Rename");
  const time = async (act) => {
    await frame();
    const start = performance.now();
    act();
    await Promise.resolve();
    await Promise.resolve();
    document.body.offsetHeight;
    return performance.now() - start;
  };
  const pick = [];
  const renamed = [];
  for (let i = 0; i < count; i++) {
    pick.push(await time(() => document.querySelector(`[data-vault-entry="bench_${1 + (i % 2)}"]`).click()));
    setField.call(field, `Timed name ${i}`);
    field.dispatchEvent(new Event("input", { bubbles: true }));
    await frame();
    renamed.push(await time(() => rename.click()));
  }
  return { pick, renamed };
}

function line(label, samples, base) {
  const task = summary(samples.task);
  const part = (name) => summary(samples[name]).median.toFixed(2);
  return `${label.padEnd(40)} median ${ms(task.median)}, p95 ${ms(task.p95)} (script ${part("script")}, style ${part("style")}, ` +
    `layout ${part("layout")}); ${(task.median / base).toFixed(2)}x the bare input`;
}

/** Prints the figures; the vault size and click count are parameters. */
export async function vaultClickBench({ clicks = 40, size = 500, runtime } = {}) {
  const browser = await launchChromium();
  try {
    const bare = await bareInputCosts(browser, keySequence(clicks));
    const small = await vaultClicks(browser, 5, clicks, runtime);
    const large = await vaultClicks(browser, size, clicks, runtime);
    const base = summary(bare.task).median;
    console.log(`A click in the treasure view (main-thread TaskDuration from the press to the next frame; ${clicks} clicks; ` +
      `${size} treasures: ${large.shape.rows} ledger rows drawn, ${large.shape.elements} elements, vault ${(large.shape.bytes / 1024).toFixed(0)} KB)`);
    console.log(`  ${line("key in a bare input on an empty page", bare, base)}`);
    console.log(`  ${line("pick a treasure, vault of 5", small.select, base)}`);
    console.log(`  ${line(`pick a treasure, vault of ${size}`, large.select, base)}`);
    console.log(`  ${line("rename (saves the vault), vault of 5", small.rename, base)}`);
    console.log(`  ${line(`rename (saves the vault), vault of ${size}`, large.rename, base)}`);
    console.log(`  ${line("key in the rename field, vault of 5", small.renameKeys, base)}`);
    console.log(`  ${line(`key in the rename field, vault of ${size}`, large.renameKeys, base)}`);
    console.log(`  ${line("key in the hand-made form, vault of 5", small.formKeys, base)}`);
    console.log(`  ${line(`key in the hand-made form, vault of ${size}`, large.formKeys, base)}`);
    const renameRatio = summary(large.rename.task).median / base;
    console.log(`  renaming in a vault of ${size}: ${renameRatio.toFixed(2)}x the bare input (target <= ${TARGET_RATIO}x: ${verdict(renameRatio <= TARGET_RATIO)})`);
    console.log(`Writes of a rename (the typing of the new name included)`);
    for (const [label, result] of [["vault of 5", small], [`vault of ${size}`, large]]) console.log(`  ${label.padEnd(16)} ${writesLine(result.writes)}`);
    console.log(`Work of one click before its frame (in the page: handler, render, effects, style and layout; the vault's save waits for after the frame)`);
    for (const [label, result] of [["vault of 5", small], [`vault of ${size}`, large]]) {
      const pick = summary(result.beforeFrame.pick);
      const renamed = summary(result.beforeFrame.renamed);
      console.log(`  ${label.padEnd(16)} pick median ${ms(pick.median)}, p95 ${ms(pick.p95)}; rename median ${ms(renamed.median)}, p95 ${ms(renamed.p95)}`);
    }
    console.log(`Self time of ${size}-entry vault renames (sampling profile, script only)`);
    for (const hotLine of large.hot) console.log(`  ${hotLine}`);
    const ratio = summary(large.select.task).median / base;
    const bySize = summary(large.select.task).median / summary(small.select.task).median;
    console.log(`  picking a treasure in a vault of ${size}: ${ratio.toFixed(2)}x the bare input (target <= ${TARGET_RATIO}x: ${verdict(ratio <= TARGET_RATIO)}); ` +
      `${bySize.toFixed(2)}x the same click in a vault of 5`);
  } finally {
    await browser.close();
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const { values } = parseArgs({ options: { clicks: { type: "string", default: "40" }, vault: { type: "string", default: "500" }, runtime: { type: "string" } } });
  vaultClickBench({ clicks: Number(values.clicks), size: Number(values.vault), runtime: values.runtime }).catch((error) => {
    console.error(`treasure-vault-bench: ${error.stack || error.message}`);
    process.exit(1);
  });
}

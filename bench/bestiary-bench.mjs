// Bestiary figures in headless chromium against the built companion (build it first): main-thread
// time per keystroke typing "dragon" into the bestiary search (and deleting it again) with all
// 134 creatures in the table, beside a bare input on an empty page and the same tree as inert HTML.
// Usage: node bench/bestiary-bench.mjs [--rounds N] [--runtime FILE]
import { parseArgs } from "node:util";
import { launchChromium } from "../tests/e2e/support/browser.mjs";
import { startHost } from "../tests/e2e/support/host.mjs";
import { bareInputCosts, keystrokeCosts, keystrokeLines, staticCopyCosts } from "./support/keystrokes.mjs";
import { serveRuntime } from "./support/runtime.mjs";
import { summary, verdict } from "./support/stats.mjs";

const { values: options } = parseArgs({ options: { rounds: { type: "string", default: "6" }, runtime: { type: "string" } } });
const ROUNDS = Number(options.rounds);
const TARGET_RATIO = 3;
const VIEWPORT = { width: 1400, height: 900 };
const SEARCH_FIELD = "[data-bestiary-search]";

// "dragon" typed and taken back, letter by letter: every key changes the list of cards.
const WORD = [..."dragon"];
const KEYS = Array.from({ length: ROUNDS }, () => [...WORD, ...WORD.map(() => "Backspace")]).flat();

const character = {
  id: "char_1730000000000_bst1",
  name: "Ivo Marsh",
  playerName: "Player 1",
  race: "Human",
  totalLevel: 5,
  classLevels: { Cleric: 0, Diplomatic: 0, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 5, Wizard: 0 },
  attributes: { STR: 2, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 5 },
  currentHp: 10,
  focus: 2,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [],
  followers: [],
  activeConditions: [],
};
const save = { version: 2, characters: [character], treasureVault: [], activeCharacterId: character.id, savedAt: new Date(0).toISOString() };

async function main() {
  const browser = await launchChromium();
  const host = await startHost({ save });
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await serveRuntime(page, options.runtime);
    await page.goto(host.url);
    await page.getByRole("button", { name: "Bestiary & Followers", exact: true }).click();
    await page.getByRole("tab", { name: "Complete Bestiary (134)" }).click();
    await page.waitForSelector(SEARCH_FIELD);
    await page.waitForTimeout(300);
    const ours = await keystrokeCosts(page, SEARCH_FIELD, KEYS);
    const shape = await page.evaluate(() => ({
      elements: document.getElementById("root").getElementsByTagName("*").length,
      cards: document.querySelectorAll("[data-monster]").length,
      line: document.querySelector("[data-bestiary-count]").textContent,
    }));
    const inert = await staticCopyCosts(page, "#root", SEARCH_FIELD, KEYS);
    await context.close();
    const bare = await bareInputCosts(browser, KEYS);

    console.log(`Keystrokes typing "dragon" into the bestiary search and deleting it (${KEYS.length} keys, 134 creatures; ` +
      `${shape.cards} cards built at rest, ${shape.elements} elements; main-thread TaskDuration per key until the next frame)`);
    for (const line of keystrokeLines({
      "bare input on an empty page": bare,
      "the bestiary view": ours,
      "the same tree as inert HTML": inert,
    }, "bare input on an empty page")) console.log(`  ${line}`);
    const ratio = summary(ours.task).median / summary(bare.task).median;
    console.log(`  ${ratio.toFixed(2)}x the bare input (target <= ${TARGET_RATIO}x: ${verdict(ratio <= TARGET_RATIO)})`);
  } finally {
    await host.stop();
    await browser.close();
  }
}

main().catch((error) => {
  console.error(`bestiary-bench: ${error.stack || error.message}`);
  process.exit(1);
});

// Treasure figures. Generation runs in node: the tables script in its own realm, as a page runs it,
// 10,000 items with every loot type, style and rituals, several rounds; the figure is the time per
// item (median and worst round). Then a click in the treasure view with a vault of 500 treasures,
// in headless Chromium against the built companion (build it first; bench/treasure-vault-bench.mjs).
// Usage: node bench/treasure-bench.mjs [--rounds N] [--items N] [--clicks N] [--vault N] [--runtime FILE]
import { readFileSync } from "node:fs";
import vm from "node:vm";
import { parseArgs } from "node:util";
import { performance } from "node:perf_hooks";
import { summary } from "./support/stats.mjs";
import { vaultClickBench } from "./treasure-vault-bench.mjs";

const { values: options } = parseArgs({
  options: {
    rounds: { type: "string", default: "5" },
    items: { type: "string", default: "10000" },
    clicks: { type: "string", default: "40" },
    vault: { type: "string", default: "500" },
    runtime: { type: "string" },
  },
});
const ROUNDS = Number(options.rounds);
const ITEMS = Number(options.items);
const SOURCE = readFileSync(new URL("../web/treasure/tables.js", import.meta.url), "utf8");
const LOOT_TYPES = [undefined, "Wielded", "Worn", "Consumable", "Wondrous", "Valuable", "Ritual"];

function loadTables() {
  const context = vm.createContext({});
  vm.runInContext("var window = globalThis;", context);
  vm.runInContext(SOURCE, context, { filename: "tables.js" });
  return vm.runInContext("window.VaelmoorTables", context);
}

// ---------------------------------------------------------------------------------------------
// Generation

function generationRound(tables) {
  const settings = Array.from({ length: ITEMS }, (_, i) => ({
    forcedType: LOOT_TYPES[i % LOOT_TYPES.length],
    includeTableLStyle: i % 2 === 0,
    includeRituals: true,
  }));
  const start = performance.now();
  let sink = 0;
  for (const option of settings) sink += tables.generateTreasureItem(option).lore.length;
  const elapsed = performance.now() - start;
  if (sink === 0) throw new Error("the generator produced no lore");
  return elapsed;
}

function generation() {
  const tables = loadTables();
  generationRound(tables); // warm-up
  const rounds = Array.from({ length: ROUNDS }, () => generationRound(tables));
  const perItem = summary(rounds.map((total) => (total * 1000) / ITEMS));
  console.log(`Generating ${ITEMS} treasure items (node, ${ROUNDS} rounds after a warm-up; every loot type, half styled, rituals on)`);
  console.log(`  per round: median ${summary(rounds).median.toFixed(1)} ms, worst ${summary(rounds).max.toFixed(1)} ms`);
  console.log(`  per item: median ${perItem.median.toFixed(2)} µs, worst round ${perItem.max.toFixed(2)} µs`);
}

async function main() {
  generation();
  await vaultClickBench({ clicks: Number(options.clicks), size: Number(options.vault), runtime: options.runtime });
}

main().catch((error) => {
  console.error(`treasure-bench: ${error.stack || error.message}`);
  process.exit(1);
});

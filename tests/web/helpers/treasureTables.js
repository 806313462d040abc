// The treasure tables script, evaluated the way a page runs a classic script: in its own realm
// with a window, so each load has its own state. The realm's Math.random is the script's only
// source of chance; a seed makes a run repeatable.
import { readFileSync } from "node:fs";
import vm from "node:vm";

import { seeded } from "./dice.js";

const SOURCE = readFileSync(new URL("../../../web/treasure/tables.js", import.meta.url), "utf8");

/** { tables: window.VaelmoorTables, window, ownKeysBefore } for one fresh load, seeded when asked. */
export function loadTreasureTables(seed) {
  const context = vm.createContext({});
  const window = vm.runInContext("var window = globalThis; window", context);
  if (seed !== undefined) vm.runInContext("Math", context).random = seeded(seed);
  const ownKeysBefore = Object.getOwnPropertyNames(window);
  vm.runInContext(SOURCE, context, { filename: "tables.js" });
  return { tables: window.VaelmoorTables, window, ownKeysBefore };
}

/** Generated items in a copy of this realm (JSON round trip), as the vault stores them. */
export function generateMany(tables, count, optionsFor) {
  const items = [];
  for (let i = 0; i < count; i++) {
    const options = optionsFor(i);
    items.push({ options, item: JSON.parse(JSON.stringify(tables.generateTreasureItem(options))) });
  }
  return items;
}

export const LOOT_TYPES = ["Wielded", "Worn", "Consumable", "Wondrous", "Valuable", "Ritual"];

/** The 10,000 items the invariant tests share: every option, in turn, with and without style and rituals. */
export function sampleItems(seed = 20261230) {
  const { tables } = loadTreasureTables(seed);
  const classes = tables.TABLE_K_CLASSES;
  return generateMany(tables, 10000, (i) => {
    const options = {};
    const type = [undefined, undefined, ...LOOT_TYPES][i % 8];
    if (type) options.forcedType = type;
    if (i % 3 === 0) options.forcedClass = classes[Math.floor(i / 3) % classes.length];
    // Style and rituals change with each round of the eight choices, so every choice meets all four pairs.
    options.includeTableLStyle = Math.floor(i / 8) % 2 === 0;
    options.includeRituals = Math.floor(i / 16) % 2 === 0;
    return options;
  });
}

// The party vault's treasures as plain records: titles, entries made by hand, the vault changes
// of the treasure section, the generator's options and the Markdown text a treasure is copied as.
import { randomBase36 } from "../core/dice.js";
import { isRecord, listOf } from "../core/records.js";
import { UNNAMED_TREASURE } from "../character/pipeline.js";
import { wondrousName } from "./wondrous.js";
import { coinsText } from "../core/words.js";

export const ANY = "Any";
export const LOOT_TYPES = Object.freeze([ANY, "Wielded", "Worn", "Consumable", "Valuable", "Wondrous", "Ritual"]);
export const HAND_MADE_TYPES = Object.freeze(LOOT_TYPES.filter((type) => type !== ANY));
export const DEFAULT_HAND_MADE_TYPE = "Wondrous";

const TYPE_ICONS = Object.freeze({ Wielded: "⚔", Worn: "◆", Consumable: "⚗", Valuable: "●", Wondrous: "✦", Ritual: "▥" });

/** The glyph shown beside a treasure of this type. */
export const typeIcon = (type) => TYPE_ICONS[type] || "✦";

const textOf = (value) => (typeof value === "string" ? value : "");
const textsOf = (value) => listOf(value).filter((text) => typeof text === "string" && text !== "");

/** The name shown for a treasure: the player's name for it, else the generated one. */
export function treasureTitle(entry) {
  return textOf(entry?.customName) || wondrousName(entry, textOf(entry?.name)) || UNNAMED_TREASURE;
}

/** The entry with the id, else the first, else null. */
export function activeEntryOf(vault, id) {
  const entries = listOf(vault);
  return entries.find((entry) => entry?.id === id) ?? entries[0] ?? null;
}

/** The generator's options for the section's switches ("Any" forces nothing). */
export function generatorOptions({ lootType, classFocus, style, rituals }) {
  const options = { includeTableLStyle: style === true, includeRituals: rituals === true };
  if (lootType && lootType !== ANY) options.forcedType = lootType;
  if (classFocus && classFocus !== ANY) options.forcedClass = classFocus;
  return options;
}

/** The class focus choices: "Any", then the classes the tables know (none without tables). */
export function classFocusChoices(tables) {
  return [ANY, ...listOf(tables?.TABLE_K_CLASSES).filter((name) => typeof name === "string")];
}

// ---------------------------------------------------------------------------------------------
// By hand

export const NAME_NEEDED = "Enter an item name.";

const linesOf = (text) =>
  textOf(text)
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter(Boolean);

// Coins are counted whole; a negative or unreadable value is no value.
// The number entered (a decimal stays as typed); negative or not a number counts as 0.
function coinsOf(text) {
  const trimmed = String(text ?? "").trim();
  const value = trimmed === "" ? 0 : Number(trimmed);
  return Number.isFinite(value) && value > 0 ? value : 0;
}

/**
 * The vault entry the hand-made form describes: { entry }, or { error } (nothing made) when it
 * has no name. `form` holds the fields' texts: name, type, baseType, coins, effects,
 * negativeEffects, lore.
 */
export function handMadeEntry(form, now = Date.now()) {
  const name = textOf(form?.name).trim();
  if (!name) return { error: NAME_NEEDED };
  const itemType = HAND_MADE_TYPES.includes(form.type) ? form.type : DEFAULT_HAND_MADE_TYPE;
  const coins = coinsOf(form.coins);
  const entry = {
    id: `manual_${now}_${randomBase36(5)}`,
    name,
    customName: name,
    itemType,
    baseType: textOf(form.baseType).trim() || itemType,
    coreName: name,
    valueText: coins > 0 ? coinsText(coins) : "",
    effects: linesOf(form.effects),
    negativeEffects: linesOf(form.negativeEffects),
    lore: textOf(form.lore).trim(),
    rollLog: [],
    timestamp: new Date(now).toISOString(),
    manual: true,
  };
  return { entry };
}

// ---------------------------------------------------------------------------------------------
// Vault changes: each answers the new list, or the same list when nothing changes.

/** The vault with the entry's `customName` set to the trimmed name; unchanged for blanks. */
export function renameEntry(vault, id, text) {
  const name = textOf(text).trim();
  const entries = listOf(vault);
  if (!name || !entries.some((entry) => entry?.id === id)) return entries;
  return entries.map((entry) => (entry?.id === id ? { ...entry, customName: name } : entry));
}

/** The vault without the entry. */
export function withoutEntry(vault, id) {
  const entries = listOf(vault);
  return entries.some((entry) => entry?.id === id) ? entries.filter((entry) => entry?.id !== id) : entries;
}

/** The vault with a new entry in front. */
export const withEntryInFront = (vault, entry) => [entry, ...listOf(vault)];

// ---------------------------------------------------------------------------------------------
// Shown facts

const orDash = (text) => textOf(text) || "—";

/** The history line of a styled treasure: condition, origin and age; empty when not styled. */
export function historyText(entry) {
  if (!textOf(entry?.styleCondition)) return "";
  return [entry.styleCondition, orDash(entry.styleOrigin), orDash(entry.styleAge)].join(" · ");
}

/** The treasure as Markdown, for pasting into notes or a chat. */
export function treasureMarkdown(entry) {
  const record = isRecord(entry) ? entry : {};
  const type = textOf(record.itemType) || "Wondrous";
  const base = textOf(record.baseType);
  const lines = [`### ${treasureTitle(record)}`, `*Type:* ${type}${base ? ` (${base})` : ""}`];
  if (textOf(record.valueText)) lines.push(`*Coin Value:* ${record.valueText}`);
  if (textOf(record.styleCondition)) {
    lines.push(`*Aesthetic & Origin:* ${record.styleCondition} | ${orDash(record.styleOrigin)} | ${orDash(record.styleAge)}`);
  }
  const section = (heading, items) => {
    if (items.length > 0) lines.push("", heading, ...items.map((text) => `- ${text}`));
  };
  section("**Properties & Magical Attributes:**", textsOf(record.effects));
  section("**Dangerous Side Effects / Afflictions:**", textsOf(record.negativeEffects));
  if (textOf(record.lore)) lines.push("", "**Lore:**", `*${record.lore}*`);
  const rolls = listOf(record.rollLog).filter(isRecord);
  section("*Roll Audit Trail:*", rolls.map((roll) => `${textOf(roll.tableName)}: ${textOf(roll.outcome)}`));
  return lines.join("\n");
}

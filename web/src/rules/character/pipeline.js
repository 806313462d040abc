// The application root's record work, kept pure: derived stats, the one update pipeline every
// screen's change passes through, treasure handed from the vault to a character, the roster
// changes of the header and the recent-rolls log. Only the App saves what these return.
import { applyRefinedWiring } from "../gadgets/refinedWiring.js";
import { GADGET_FUNCTIONS } from "../../data/gadgetFunctions.js";
import { inferItemClassification } from "../items/itemClassification.js";
import { wondrousName } from "../items/wondrous.js";
import { applyEvenfallWard } from "../followers/evenfallWard.js";
import { syncAutomaticFollowers } from "../followers/automaticFollowers.js";
import { upgradeLegacyMagineerSkills } from "../skills/magineer.js";
import { applyPlantfolkImmunity } from "./plantfolk.js";
import { adjustHpUnwavering, calculateDefense, calculateMaxHp } from "../core/rulesEngine.js";
import { restoreEffectsFromReequippedItems } from "../items/equipmentEffectLifecycle.js";
import { automaticGadgetReaction, revertElementalDismissed } from "../gadgets/tinkerRules.js";
import { randomBase36 } from "../core/dice.js";
import { isRecord, listOf } from "../core/records.js";

export const MAX_RECENT_ROLLS = 21;
export const UNNAMED_TREASURE = "Unnamed treasure";

// Members by which a made consumable names its maker; such items are one of a kind.
export const CREATOR_MEMBERS = Object.freeze(["elixirCreatorId", "bloodstoneCreatorId", "soulstoneCreatorId"]);
const CREATOR_DETAIL_MEMBERS = Object.freeze(["elixirBatch", "bloodstoneCha", "soulstoneRecipient"]);

const DEFAULT_MAX_FOCUS = 6;
const BLOODLINK_EFFECT_ID = "bloodlink";

const numberOr = (value, fallback) => {
  const n = Number(value);
  return value !== null && value !== "" && Number.isFinite(n) ? n : fallback;
};

// ---------------------------------------------------------------------------------------------
// Derived stats

/** The repairs and derived numbers every stored character carries. */
export function applyDerivedStats(character) {
  let next = upgradeLegacyMagineerSkills(character);
  next = applyPlantfolkImmunity(undefined, next);
  next = syncAutomaticFollowers(next);
  next = applyRefinedWiring(next, GADGET_FUNCTIONS);
  const maxHp = calculateMaxHp(next);
  const defense = calculateDefense(next).score;
  const result = { ...next, maxHp, defense };
  if (numberOr(result.currentHp, 0) > maxHp) result.currentHp = maxHp;
  return result;
}

// ---------------------------------------------------------------------------------------------
// The update pipeline

function creatorMembersFound(character) {
  const inventory = listOf(character.inventory).filter(isRecord);
  return CREATOR_MEMBERS.filter((member) => inventory.some((item) => item[member] === character.id));
}

const madeBy = (members, creatorId) => (record) =>
  isRecord(record) && members.some((member) => record[member] === creatorId);

function withoutItemsMadeBy(character, members, creatorId) {
  const inventory = listOf(character.inventory);
  const kept = inventory.filter((item) => !madeBy(members, creatorId)(item));
  return kept.length === inventory.length ? character : { ...character, inventory: kept };
}

function hasReadyUnwavering(character) {
  return listOf(character?.skills).some((skill) => skill?.name === "Unwavering" && !skill.exhausted);
}

// Step b: a change that took the character to 0 HP without asking gets the Unwavering question.
function unwaveringFallback(previous, record, alreadyAsked) {
  if (alreadyAsked || !previous) return record;
  const before = numberOr(previous.currentHp, 0);
  const after = numberOr(record.currentHp, 0);
  if (!(before > 0 && after <= 0) || !hasReadyUnwavering(previous)) return record;
  const asked = adjustHpUnwavering({ ...record, currentHp: before }, Math.round(after - before));
  return {
    ...record,
    skills: asked.skills,
    activeConditions: asked.activeConditions,
    unwaveringActive: asked.unwaveringActive,
  };
}

// Step c: a blood link ends with the follower it was bound to.
function dropOrphanedBloodlinks(record) {
  const effects = listOf(record.warlockEffects);
  if (effects.length === 0) return record;
  const followerIds = new Set(listOf(record.followers).filter(isRecord).map((follower) => follower.id));
  const dismissed = new Set(listOf(record.dismissedFollowerIds));
  const kept = effects.filter(
    (effect) =>
      !(isRecord(effect) && effect.id === BLOODLINK_EFFECT_ID) ||
      (followerIds.has(effect.followerId) && !dismissed.has(effect.followerId)),
  );
  return kept.length === effects.length ? record : { ...record, warlockEffects: kept };
}

// Step d: under Cursed, Focus only rises when the player set it by hand.
function clampFocus(previous, record, manualFocusOverride) {
  let focus = numberOr(record.focus, 0);
  const cursed = listOf(previous?.activeConditions).includes("Cursed");
  if (cursed && !manualFocusOverride) focus = Math.min(focus, numberOr(previous.focus, 0));
  const maxFocus = numberOr(record.maxFocus, DEFAULT_MAX_FOCUS);
  return { ...record, focus: Math.max(0, Math.min(maxFocus, focus)) };
}

// Step e: above 0 HP nobody is dying or standing on Unwavering.
function clearDyingAboveZero(record) {
  if (!(numberOr(record.currentHp, 0) > 0)) return record;
  return {
    ...record,
    unwaveringActive: false,
    activeConditions: listOf(record.activeConditions).filter((name) => name !== "Dying"),
  };
}

/** Step 4: the stored form of an update, computed against the roster's record before it. */
function settleUpdatedRecord(previous, updated) {
  const { manualFocusOverride, unwaveringPrompted, ...record } = updated;
  let next = unwaveringFallback(previous, record, unwaveringPrompted === true);
  next = dropOrphanedBloodlinks(next);
  next = clampFocus(previous, next, manualFocusOverride === true);
  next = clearDyingAboveZero(next);
  next = revertElementalDismissed(previous, next);
  next = restoreEffectsFromReequippedItems(previous, next);
  return applyDerivedStats(next);
}

/**
 * Runs one character change through the pipeline.
 * @param {object[]} roster the characters as they are now
 * @param {() => object[]} loadVault reads the treasure vault; called only when the update
 *   holds a consumable the character made itself
 * @param {object} updated the changed character record (may carry the two request flags)
 * @returns {{ roster: object[], vault: object[] | null, vaultChanged: boolean }} the roster is
 *   the same array when the update names no character of it; `vault` is the new vault when
 *   `vaultChanged`, else null
 */
export function applyCharacterUpdate(roster, loadVault, updated) {
  const characters = listOf(roster);
  const unchanged = { roster: characters, vault: null, vaultChanged: false };
  if (!isRecord(updated)) return unchanged;
  const previous = characters.find((character) => character?.id === updated.id);
  if (!previous) return unchanged;

  let next = upgradeLegacyMagineerSkills(updated);
  next = applyPlantfolkImmunity(previous, next);
  next = applyEvenfallWard(previous, next);
  next = automaticGadgetReaction(previous, next);

  // A consumable this character made and now holds exists once: copies elsewhere go.
  const members = creatorMembersFound(next);
  let vault = null;
  if (members.length > 0) {
    const treasures = listOf(loadVault());
    const kept = treasures.filter((entry) => !madeBy(members, next.id)(entry));
    if (kept.length !== treasures.length) vault = kept;
  }
  const stored = settleUpdatedRecord(previous, next);
  const nextRoster = characters.map((character) => {
    if (character === previous) return stored;
    return members.length > 0 && isRecord(character) ? withoutItemsMadeBy(character, members, stored.id) : character;
  });
  return { roster: nextRoster, vault, vaultChanged: vault !== null };
}

// ---------------------------------------------------------------------------------------------
// Treasure from the vault into an inventory

const DEFENSE_IN_EFFECT = /Defense\s*(?:\[Defense\s*)?(\d)/gi;
const COIN_VALUE = /^(\d[\d,]*)\s*coins?/i;
const textList = (value) => listOf(value).filter((text) => typeof text === "string");

function highestDefenseIn(texts) {
  let highest;
  for (const text of texts) {
    for (const match of text.matchAll(DEFENSE_IN_EFFECT)) {
      const value = Number(match[1]);
      if (highest === undefined || value > highest) highest = value;
    }
  }
  return highest;
}

// What the player's sheet says of a treasure: its kind, its look and its effects. The lore and
// its adventure hook are the game master's: they travel in `treasureData` and go back to the
// vault with the item, but never into the notes a player reads.
function treasureNotes(entry, effects, dangers) {
  const type = entry.itemType || "Treasure";
  const look = [entry.styleCondition, entry.styleOrigin, entry.styleAge].filter((part) => typeof part === "string" && part);
  const lines = [
    entry.baseType ? `${type} · ${entry.baseType}` : type,
    look.length > 0 ? look.join(" · ") : "",
    ...effects,
    ...dangers.map((text) => `Dangerous: ${text}`),
  ];
  return lines.filter((line) => typeof line === "string" && line.trim() !== "").join("\n");
}

/** An item's notes as its owner reads them: a treasure's lore, which older items copied in, left out. */
export function playerItemNotes(item) {
  const notes = typeof item?.notes === "string" ? item.notes : "";
  const lore = isRecord(item?.treasureData) && typeof item.treasureData.lore === "string" ? item.treasureData.lore.trim() : "";
  if (!lore || !notes.includes(`Lore: ${lore}`)) return notes;
  return notes.replace(`Lore: ${lore}`, "").replace(/\n{2,}/g, "\n").trim();
}

/** The inventory item a vault entry becomes. */
export function treasureToInventoryItem(entry, now = Date.now()) {
  const name = entry.customName || wondrousName(entry, typeof entry.name === "string" ? entry.name : "") || UNNAMED_TREASURE;
  const effects = textList(entry.effects);
  const dangers = textList(entry.negativeEffects);
  const allEffects = [...effects, ...dangers];
  const classification = inferItemClassification({ ...entry, name, treasureData: entry }, { magical: true });

  const item = {
    id: `inv_treasure_${now}_${randomBase36(4)}`,
    name,
    quantity: 1,
    category: classification.category || "Gear",
    notes: treasureNotes(entry, effects, dangers),
  };
  const statedDefense = highestDefenseIn(allEffects);
  const defenseValue =
    statedDefense === undefined ? classification.defenseValue : Math.max(statedDefense, classification.defenseValue ?? 0);
  if (defenseValue !== undefined) item.defenseValue = defenseValue;
  if (classification.attackData) item.attackData = classification.attackData;
  const coins = typeof entry.valueText === "string" ? COIN_VALUE.exec(entry.valueText) : null;
  if (coins) item.valueInCoins = Number(coins[1].replace(/,/g, ""));
  if (allEffects.some((text) => /considered unarmored/i.test(text))) item.consideredUnarmored = true;
  if (allEffects.length > 0) item.equipEffect = allEffects.join("; ");
  item.treasureData = entry;
  item.sourceTreasureId = entry.id;
  for (const member of [...CREATOR_MEMBERS, ...CREATOR_DETAIL_MEMBERS]) {
    if (entry[member] !== undefined) item[member] = entry[member];
  }
  return item;
}

const sameStack = (a, b) =>
  a.name === b.name && (a.category || "Gear") === (b.category || "Gear") && (a.notes || "") === (b.notes || "");

/** The character with the vault entry added to its inventory (stacked with an equal plain item). */
export function addTreasureToCharacter(character, entry, now = Date.now()) {
  const item = treasureToInventoryItem(entry, now);
  const inventory = listOf(character.inventory);
  const unique = CREATOR_MEMBERS.some((member) => item[member] !== undefined && item[member] !== null && item[member] !== "");
  const stackIndex = unique ? -1 : inventory.findIndex((existing) => isRecord(existing) && sameStack(existing, item));
  const nextInventory =
    stackIndex < 0
      ? [...inventory, item]
      : inventory.map((existing, index) =>
          index === stackIndex ? { ...existing, quantity: Math.max(1, numberOr(existing.quantity, 1)) + 1 } : existing,
        );
  return applyDerivedStats({ ...character, inventory: nextInventory, updatedAt: now });
}

/** The roster with the treasure given to the character `characterId`; unchanged when no such character. */
export function transferTreasure(roster, entry, characterId, now = Date.now()) {
  const characters = listOf(roster);
  if (!isRecord(entry) || !characters.some((character) => character?.id === characterId)) return characters;
  return characters.map((character) => (character?.id === characterId ? addTreasureToCharacter(character, entry, now) : character));
}

// ---------------------------------------------------------------------------------------------
// Roster and roll log

/** The active character: the one with the id, else the first. */
export function activeCharacterOf(roster, activeId) {
  const characters = listOf(roster);
  return characters.find((character) => character?.id === activeId) ?? characters[0] ?? null;
}

/** The id selected at start: the stored one when the roster has it, else the first, else empty. */
export function initialActiveId(roster, storedId) {
  const characters = listOf(roster);
  if (storedId && characters.some((character) => character?.id === storedId)) return storedId;
  return characters[0]?.id ?? "";
}

/**
 * The roster without the character `id`. An empty roster gets a fresh character from
 * `makeCharacter`, made active; deleting the active character selects the first one left.
 */
export function deleteFromRoster(roster, activeId, id, makeCharacter) {
  const characters = listOf(roster);
  const remaining = characters.filter((character) => character?.id !== id);
  if (remaining.length === characters.length) return { roster: characters, activeId };
  if (remaining.length === 0) {
    const fresh = makeCharacter();
    return { roster: [fresh], activeId: fresh.id };
  }
  return { roster: remaining, activeId: activeId === id ? remaining[0].id : activeId };
}

/** The roll log with `roll` in front, at most MAX_RECENT_ROLLS entries. */
export function pushRecentRoll(rolls, roll) {
  return [roll, ...listOf(rolls).slice(0, MAX_RECENT_ROLLS - 1)];
}

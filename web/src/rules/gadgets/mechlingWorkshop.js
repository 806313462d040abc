// Working on the mechling: installing and removing upgrades within its slots, naming it and
// tracking its hit points. The follower sync turns the record into the follower's statistics.
import { MECHLING_UPGRADES, UPGRADE_SLOTS_PER_TINKER_LEVEL, findMechlingUpgrade } from "../../data/mechlingUpgrades.js";
import { isRecord, listOf } from "../core/records.js";
import { MECHLING_FOLLOWER_ID } from "../followers/followerRecord.js";

function tinkerLevelOf(character) {
  const level = Number(character?.classLevels?.Tinker);
  return Number.isFinite(level) && level > 0 ? Math.floor(level) : 1;
}

const recordOf = (character) => (isRecord(character?.mechling) ? character.mechling : { name: "Mechling", upgrades: [] });
const upgradesOf = (character) => listOf(recordOf(character).upgrades).filter((name) => typeof name === "string");
const lower = (text) => text.toLowerCase();

/** Upgrade slots: one per Tinker level, one more with "Improved Mechling". */
export function mechlingSlots(character) {
  const improved = listOf(character?.skills).some((s) => s?.name === "Improved Mechling");
  return tinkerLevelOf(character) * UPGRADE_SLOTS_PER_TINKER_LEVEL + (improved ? 1 : 0);
}

/** Slots in use: every installed upgrade but the ones a specialization gives. */
export function usedMechlingSlots(character) {
  return upgradesOf(character).filter((name) => !findMechlingUpgrade(name)?.automatic).length;
}

/** The upgrades the workshop offers. */
export const installableUpgrades = () => MECHLING_UPGRADES.filter((upgrade) => !upgrade.automatic);

function withRecord(character, change) {
  return { ...character, mechling: { ...recordOf(character), ...change } };
}

/** Installs an upgrade; { character } or { problem }. */
export function installMechlingUpgrade(character, name) {
  const upgrade = findMechlingUpgrade(name);
  if (!upgrade || upgrade.automatic) return { problem: "Choose an upgrade to install." };
  const installed = upgradesOf(character);
  if (upgrade.single && installed.some((entry) => lower(entry) === lower(upgrade.name))) return { problem: `${upgrade.name} is already installed.` };
  if (upgrade.requires && !installed.some((entry) => lower(entry) === lower(upgrade.requires))) return { problem: `${upgrade.name} needs the ${upgrade.requires} upgrade first.` };
  if (usedMechlingSlots(character) >= mechlingSlots(character)) return { problem: `All ${mechlingSlots(character)} upgrade slots are in use; remove an upgrade first.` };
  return { character: withRecord(character, { upgrades: [...installed, upgrade.name] }) };
}

/** Removes the upgrade at that position (a specialization's own upgrades come back on their own). */
export function removeMechlingUpgrade(character, index) {
  const installed = upgradesOf(character);
  if (!(index >= 0 && index < installed.length)) return character;
  return withRecord(character, { upgrades: installed.filter((_, i) => i !== index) });
}

/** Sets the mechling's HP within 0..maximum, on the record and on the follower alike. */
export function setMechlingHp(character, hp) {
  const max = Number(recordOf(character).maxHp) || 0;
  const value = Math.max(0, Math.min(max, Math.round(Number(hp) || 0)));
  return {
    ...withRecord(character, { currentHp: value }),
    followers: listOf(character.followers).map((f) => (isRecord(f) && f.id === MECHLING_FOLLOWER_ID ? { ...f, currentHp: value } : f)),
  };
}

/** Names the mechling; an empty name gives it back its own. */
export function renameMechling(character, name) {
  const trimmed = typeof name === "string" ? name.trim() : "";
  const nicknames = { ...(isRecord(character.followerNicknames) ? character.followerNicknames : {}) };
  if (trimmed) {
    nicknames[MECHLING_FOLLOWER_ID] = trimmed;
    nicknames.mechling = trimmed;
  } else {
    delete nicknames[MECHLING_FOLLOWER_ID];
    delete nicknames.mechling;
  }
  const followers = listOf(character.followers).map((f) => {
    if (!(isRecord(f) && f.id === MECHLING_FOLLOWER_ID)) return f;
    const next = { ...f, name: trimmed || "Mechling" };
    if (trimmed) next.customName = trimmed;
    else delete next.customName;
    return next;
  });
  return { ...withRecord(character, { name: trimmed || "Mechling" }), followers, followerNicknames: nicknames };
}

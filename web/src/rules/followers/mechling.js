// The Tinker's mechling: its upgrades, the stats they give, and keeping it in the follower list.
import { findMechlingUpgrade } from "../../data/mechlingUpgrades.js";
import { isRecord, listOf } from "../core/records.js";
import {
  MECHLING_FOLLOWER_ID,
  classLevel,
  dismissedSet,
  filterFollowers,
  lower,
  sameValue,
  skillsOf,
  text,
  withoutUndefined,
} from "./followerRecord.js";

export const MECHLING_BASE_NAME = "Mechling";
export const MECHLING_SOURCE = "Tinker Class Companion";
const MECHLING_PLAIN_FRAME = "Standard clockwork wolf-sized frame. Fully repaired after long rest.";
export const MECHLING_FLIGHT_NOTE = "Flight activation costs 1 True damage";
const MECHLING_HEALING = "Healing: Action; take 1 True damage to heal a living creature 1 HP (test TN 3 for 2 HP).";
export const SUMMONABLE_MECHLING_HEALING = "Healing: Action; take 1 True damage to heal 1 HP (TN 3 for 2 HP).";
// A mechling carries at most one of each of these; the latest choice wins.
const SINGLE_UPGRADES = ["voice", "climbing", "flying", "combiner"];
const MELEE_ATTACK_UPGRADE = /attack upgrade \(m\)|attack_upgrade_m|^attack upgrade$/i;
const RANGED_ATTACK_UPGRADE = /attack upgrade \(r\)|attack_upgrade_r/i;
const RANGED_UPGRADE = /ranged attack|ranged_attack/i;

export function isMechlingFollower(follower) {
  return (
    isRecord(follower) &&
    (follower.id === MECHLING_FOLLOWER_ID || lower(follower.baseName) === "mechling" || lower(follower.name).includes("mechling"))
  );
}

// "Cog" and names with "Companion" are the old default names, not the player's choice.
function isCustomMechlingName(name) {
  return Boolean(text(name)) && lower(name) !== "mechling" && name !== "Cog" && !name.includes("Companion");
}

function cleanMechlingUpgrades(upgrades, skillNames) {
  let list = upgrades.filter((upgrade) => typeof upgrade === "string");
  const automatic = [];
  if (skillNames.some((name) => name.includes("chatty mechling"))) automatic.push("Voice", "Languages");
  if (skillNames.some((name) => name.includes("divine mechling"))) automatic.push("Healing");
  for (const upgrade of automatic) {
    if (!list.some((entry) => lower(entry) === lower(upgrade))) list.push(upgrade);
  }
  list = list.filter((upgrade, index) => {
    const key = lower(upgrade);
    return !SINGLE_UPGRADES.includes(key) || !list.slice(index + 1).some((later) => lower(later) === key);
  });
  list = list.map((upgrade) => (lower(upgrade) === "silver damage" ? "Silver damage (melee)" : upgrade));
  if (!list.some((upgrade) => RANGED_UPGRADE.test(upgrade))) {
    list = list.filter((upgrade) => lower(upgrade) !== "silver damage (ranged)");
  }
  return list;
}

// What the catalogue adds beyond the names: a heavier chassis, for one.
function catalogueBonus(upgrades, key) {
  return upgrades.reduce((sum, name) => sum + (Number(findMechlingUpgrade(name)?.[key]) || 0), 0);
}

// What the upgrades make of a mechling: HP, Defense, attack values, Silver, movement, senses.
// "Improved Mechling" adds 1 to each attack after the usual limit.
function mechlingProfile(upgrades, maxHp, improved = false) {
  const has = (word) => upgrades.some((upgrade) => lower(upgrade).includes(word));
  const count = (matches) => upgrades.filter(matches).length;
  const ranged = upgrades.some((upgrade) => RANGED_UPGRADE.test(upgrade));
  const extra = improved ? 1 : 0;
  const melee = Math.min(4, 2 + count((upgrade) => MELEE_ATTACK_UPGRADE.test(upgrade))) + catalogueBonus(upgrades, "melee");
  return {
    maxHp,
    defense: Math.min(4, count((upgrade) => lower(upgrade).includes("plating")) + catalogueBonus(upgrades, "defense")),
    melee: Math.max(1, melee) + extra,
    ranged: ranged ? Math.min(4, 2 + count((upgrade) => RANGED_ATTACK_UPGRADE.test(upgrade))) + extra : null,
    silverMelee: has("silver damage (melee)"),
    silverRanged: ranged && has("silver damage (ranged)"),
    isMount: has("mount"),
    flies: has("fly"),
    climbs: has("climbing"),
    darkvision: has("darkvision"),
    heals: has("healing"),
  };
}

export function mechlingAttacks(melee, silverMelee, ranged, silverRanged) {
  const damage = (silver) => (silver ? " (Silver)" : " (Normal)");
  const meleeText = `[M] ${melee}${damage(silverMelee)}`;
  return ranged === null || ranged === undefined ? meleeText : `${meleeText}, [R] ${ranged}${damage(silverRanged)}`;
}

function mechlingFeatures(upgrades, flies) {
  if (upgrades.length === 0) return MECHLING_PLAIN_FRAME;
  return `Upgrades: ${upgrades.join(", ")}${flies ? `. ${MECHLING_FLIGHT_NOTE}` : ""}`;
}

export function syncMechling(character) {
  const followers = listOf(character.followers);
  const skillNames = skillsOf(character).map((skill) => lower(skill.name));
  const skillText = [lower(character.specialization), ...skillNames].join(" ");
  const tinkerLevel = classLevel(character, "Tinker") > 0 ? classLevel(character, "Tinker") : 1;
  const record = isRecord(character.mechling) ? character.mechling : null;
  const existingIndex = followers.findIndex(isMechlingFollower);
  const existing = existingIndex === -1 ? null : followers[existingIndex];

  const customName = isCustomMechlingName(record?.name) ? record.name : text(existing?.customName);
  const name = customName || MECHLING_BASE_NAME;
  const upgrades = cleanMechlingUpgrades(listOf(record?.upgrades), skillNames);
  let maxHp = tinkerLevel + 4;
  if (skillText.includes("sturdy mechling")) maxHp += 5;
  if (upgrades.some((upgrade) => /man-sized|man_sized/i.test(upgrade))) maxHp += 2;
  maxHp += catalogueBonus(upgrades, "maxHp");
  const profile = mechlingProfile(upgrades, maxHp, skillText.includes("improved mechling"));
  const recordHp = Number.isFinite(record?.currentHp) ? Math.min(record.currentHp, maxHp) : maxHp;

  const values = {
    id: MECHLING_FOLLOWER_ID,
    baseName: MECHLING_BASE_NAME,
    name,
    customName: customName || undefined,
    type: "non-living",
    currentHp: recordHp,
    maxHp,
    defense: profile.defense,
    attacks: mechlingAttacks(profile.melee, profile.silverMelee, profile.ranged, profile.silverRanged),
    senses: profile.darkvision ? "Darkvision" : undefined,
    isMount: profile.isMount,
    isFlying: false,
    spacesPerMovement: profile.isMount ? 10 : 6,
    specialFeatures: mechlingFeatures(upgrades, profile.flies),
    abilities: profile.heals ? MECHLING_HEALING : undefined,
    source: MECHLING_SOURCE,
  };

  let nextFollowers = followers;
  if (existing) {
    // The follower's own HP is what the sheet tracks; only a lowered maximum caps it.
    const currentHp = Number.isFinite(existing.currentHp) ? Math.min(existing.currentHp, maxHp) : recordHp;
    const follower = withoutUndefined({ ...existing, ...values, currentHp });
    if (!sameValue(follower, existing)) nextFollowers = followers.map((entry, i) => (i === existingIndex ? follower : entry));
  } else {
    const dismissed = dismissedSet(character);
    if (!dismissed.has(MECHLING_FOLLOWER_ID) && !dismissed.has("mechling")) {
      nextFollowers = [withoutUndefined(values), ...followers];
    }
  }

  const mechling = withoutUndefined({
    ...record,
    name,
    upgrades,
    maxHp,
    currentHp: recordHp,
    defense: profile.defense,
    meleeAttack: profile.melee,
    rangedAttack: profile.ranged ?? undefined,
    dealsSilver: profile.silverMelee,
    dealsSilverM: profile.silverMelee,
    dealsSilverR: profile.silverRanged,
  });
  const mechlingChanged = !sameValue(mechling, record);
  if (nextFollowers === followers && !mechlingChanged) return character;
  return { ...character, followers: nextFollowers, mechling: mechlingChanged ? mechling : record };
}

export function removeMechling(character) {
  const withoutFollower = filterFollowers(
    character,
    (follower) =>
      follower.id !== MECHLING_FOLLOWER_ID &&
      !lower(follower.source).includes("tinker") &&
      lower(follower.baseName) !== "mechling" &&
      !lower(follower.name).includes("mechling"),
  );
  if (!("mechling" in withoutFollower)) return withoutFollower;
  const { mechling: _removed, ...rest } = withoutFollower;
  return rest;
}

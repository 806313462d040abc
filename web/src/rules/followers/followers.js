// Follower rules: the creatures, servants and companions that follow a character. Keeps the
// automatic companions (mechling, wolf) and the servants' statistics in step with the character,
// builds the stat blocks the sheet shows and runs the Evenfall ward reaction.

import { battleSurgeryOptions } from "../../data/fleshgrafter.js";
import { necromancySilverAttacks } from "./necromancy.js";
import { syncTinkerCharacter } from "../gadgets/tinkerRules.js";
import { isRecord, listOf } from "../core/records.js";
import { askNumbered, confirmWith, tell } from "../core/ask.js";

// The Warlock's Evenfall servants. Maximum HP is the character's total level plus `hpAboveLevel`;
// the other fields are follower-record statistics copied onto the summoned servant.
const EVENFALL_SERVANTS = {
  imp: {
    hpAboveLevel: 0,
    type: "living",
    attacks: "[M] 2, [R] 2 (Fire)",
    senses: "Darkvision",
    isMount: false,
    spacesPerMovement: 6,
    specialFeatures: "Immune to Fire.",
    abilities: "2/summon: Resistance to damage, Fire [Wizard's skill]",
  },
  hound: {
    hpAboveLevel: 4,
    type: "living",
    attacks: "[M] 3",
    senses: "Darkvision, Magesight",
    isMount: false,
    spacesPerMovement: 6,
    specialFeatures: null,
    abilities: "2/summon: Disenchant (TN 4) [Wizard's skill]",
  },
  nightmare: {
    hpAboveLevel: 2,
    type: "living",
    attacks: "[M] 2",
    senses: "Darkvision",
    isMount: true,
    spacesPerMovement: 10,
    specialFeatures: "Immune to Fire. Large.",
    abilities: "5/summon: Combo [Fighter's skill]",
  },
  succubus: {
    hpAboveLevel: 2,
    type: "living",
    attacks: "[M] 3",
    senses: "Darkvision",
    isMount: false,
    spacesPerMovement: 6,
    specialFeatures: null,
    abilities: "2/summon: gain the Flying Condition. 2/summon: Charm (TN 4) [Wizard's skill]",
  },
  voidlord: {
    hpAboveLevel: 10,
    type: "non-living",
    attacks: "[M] 2 (Silver)",
    senses: "Darkvision",
    isMount: false,
    spacesPerMovement: 6,
    specialFeatures: null,
    abilities: "at will: Challenge (TN 4) [Fighter's skill]",
  },
};

// An unrecognised servant gets the voidlord's statistics but no HP above the level.
const FALLBACK_SERVANT = EVENFALL_SERVANTS.voidlord;

function knownServant(type) {
  return typeof type === "string" && Object.hasOwn(EVENFALL_SERVANTS, type) ? EVENFALL_SERVANTS[type] : null;
}

// Total level as the rules engine reads it: missing or below 1 counts as 1.
function totalLevel(character) {
  const level = Math.floor(Number(character?.totalLevel));
  return level >= 1 ? level : 1;
}

/**
 * Maximum HP of an Evenfall servant of this character, Battle surgery included.
 * @param {object} character
 * @param {string} type "imp", "hound", "nightmare", "succubus" or "voidlord"
 */
export function calculateEvenfallServantHp(character, type) {
  const hpAboveLevel = knownServant(type)?.hpAboveLevel ?? 0;
  const surgeryBonus = battleSurgeryOptions(character).reduce((sum, option) => sum + option.servantHpBonus, 0);
  return totalLevel(character) + hpAboveLevel + surgeryBonus;
}

/**
 * Follower-record statistics of an Evenfall servant (everything but identity and HP), with the
 * character's Battle surgery applied. `defense` and `specialFeatures` are present only when set.
 * @param {string} type
 * @param {object} character
 */
export function getEvenfallServantStats(type, character) {
  const servant = knownServant(type) ?? FALLBACK_SERVANT;
  const surgery = battleSurgeryOptions(character);

  const meleeBonus = surgery.reduce((sum, option) => sum + option.meleeDamageBonus, 0);
  const attacks = [raiseMeleeAttacks(servant.attacks, meleeBonus)]
    .concat(surgery.map((option) => option.extraAttack).filter(Boolean))
    .join(", ");

  const senses = servant.senses.split(", ");
  for (const option of surgery) {
    if (option.extraSense && !senses.includes(option.extraSense)) senses.push(option.extraSense);
  }

  const defenses = surgery.map((option) => option.servantDefense).filter((value) => value > 0);
  const features = [servant.specialFeatures];
  if (surgery.length > 0) features.push(`Battle surgery: ${surgery.map((option) => option.name).join(", ")}.`);
  const specialFeatures = features.filter(Boolean).join(" ");

  return {
    type: servant.type,
    attacks,
    senses: senses.join(", "),
    isMount: servant.isMount,
    isFlying: false,
    spacesPerMovement: servant.spacesPerMovement,
    ...(defenses.length > 0 ? { defense: Math.max(...defenses) } : {}),
    ...(specialFeatures ? { specialFeatures } : {}),
    abilities: servant.abilities,
  };
}

// "[M] 2, [R] 2 (Fire)" + 1 → "[M] 3, [R] 2 (Fire)"; every value of a multi-attack ("[M] 4/4") rises.
function raiseMeleeAttacks(attacks, bonus) {
  if (!bonus) return attacks;
  return attacks.replace(/\[M\]\s*(\d+(?:\/\d+)*)/g, (_, values) =>
    `[M] ${values.split("/").map((value) => Number(value) + bonus).join("/")}`,
  );
}

// ---------------------------------------------------------------------------------------------
// The follower record

export const FOLLOWER_TYPES = Object.freeze(["living", "non-living", "undead"]);
export const MECHLING_FOLLOWER_ID = "mechling_companion";
export const WOLF_FOLLOWER_ID = "hunter_wolf_companion";
export const EVENFALL_SERVANT_ID_PREFIX = "evenfall_servant_";
export const EVENFALL_SERVANT_TYPES = Object.freeze(["imp", "hound", "nightmare", "succubus", "voidlord"]);

/** Conditions that every undead and non-living creature ignores. */
export const COMMON_TYPE_IMMUNITIES = Object.freeze([
  "Apathetic", "Bleeding", "Blinded", "Charmed", "Confused", "Crash", "Deafened", "Demented", "Dizzy",
  "Exhausted", "Fatigued", "Frightened", "High", "Insane", "Intoxicated", "Mute", "Pained", "Panicked",
  "Paralyzed", "Petrified", "Poisoned", "Regenerating", "Sickened", "Sleeping", "Starving", "Suffocating",
  "Thirsting", "Unconscious", "Weakened",
]);

const lower = (value) => (typeof value === "string" ? value.toLowerCase() : "");
const text = (value) => (typeof value === "string" && value.trim() !== "" ? value : null);
const skillsOf = (character) => listOf(character?.skills).filter(isRecord);

// Plain JSON values compared by content.
function sameValue(a, b) {
  if (a === b) return true;
  if (Array.isArray(a) || Array.isArray(b)) {
    return Array.isArray(a) && Array.isArray(b) && a.length === b.length && a.every((item, i) => sameValue(item, b[i]));
  }
  if (!isRecord(a) || !isRecord(b)) return false;
  const keys = Object.keys(a).filter((key) => a[key] !== undefined);
  const otherKeys = Object.keys(b).filter((key) => b[key] !== undefined);
  return keys.length === otherKeys.length && keys.every((key) => sameValue(a[key], b[key]));
}

// Members set to undefined are left out, as they would vanish when stored.
function withoutUndefined(record) {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined));
}

function requireCharacter(character, operation) {
  if (!isRecord(character)) throw new TypeError(`${operation} expects a character record.`);
}

/**
 * A follower record with the defaults every screen relies on (living, 6 spaces, not a mount,
 * not flying, not Evenfall, base name = name, full HP).
 * @param {object} fields at least `id` and `name`; `maxHp` a whole number of at least 0
 */
export function createFollower(fields) {
  if (!isRecord(fields)) throw new TypeError("createFollower expects the follower's fields.");
  if (!text(fields.id)) throw new TypeError("A follower needs an id.");
  if (!text(fields.name)) throw new TypeError("A follower needs a name.");
  const type = fields.type ?? "living";
  if (!FOLLOWER_TYPES.includes(type)) {
    throw new TypeError(`A follower's kind must be living, non-living or undead (got ${type}).`);
  }
  const maxHp = fields.maxHp ?? 1;
  const currentHp = fields.currentHp ?? maxHp;
  if (!Number.isInteger(maxHp) || maxHp < 0 || !Number.isInteger(currentHp)) {
    throw new RangeError(`A follower's hit points must be whole numbers, the maximum at least 0 (got ${currentHp}/${maxHp}).`);
  }
  return {
    baseName: fields.name,
    attacks: "[M] 2",
    isMount: false,
    isFlying: false,
    spacesPerMovement: 6,
    isEvenfall: false,
    ...fields,
    type,
    maxHp,
    currentHp,
  };
}

function classLevel(character, className) {
  const level = Math.floor(Number(character?.classLevels?.[className]));
  return Number.isFinite(level) ? level : 0;
}

/** A Tinker by level or by owning "Mechling Companion"; never without class levels. */
export function isCharacterTinker(character) {
  if (!isRecord(character?.classLevels)) return false;
  return classLevel(character, "Tinker") > 0 || skillsOf(character).some((skill) => lower(skill.name) === "mechling companion");
}

/** A Warlock by level or by any skill that speaks of the Evenfall. */
export function isCharacterWarlock(character) {
  return (
    classLevel(character, "Warlock") > 0 ||
    skillsOf(character).some((skill) => lower(skill.name).includes("evenfall") || lower(skill.description).includes("evenfall"))
  );
}

function dismissedSet(character) {
  return new Set(listOf(character.dismissedFollowerIds).map((entry) => String(entry).toLowerCase()));
}

function isEvenfallFollower(follower) {
  return (
    isRecord(follower) &&
    (Boolean(follower.isEvenfall) || (typeof follower.id === "string" && follower.id.startsWith(EVENFALL_SERVANT_ID_PREFIX)))
  );
}

// The servant type named by the follower's id or base name; null for other Evenfall creatures
// (a recruited demon or devil keeps its own statistics).
function evenfallServantType(follower) {
  const haystack = `${lower(follower.id)} ${lower(follower.baseName || follower.name)}`;
  return EVENFALL_SERVANT_TYPES.find((type) => haystack.includes(type)) ?? null;
}

// Current HP after the maximum changed: a full (or unknown) pool stays full, otherwise it is
// capped by the new maximum.
function followingHp(follower, newMax, floor) {
  const current = follower.currentHp;
  if (!Number.isFinite(current)) return newMax;
  if (Number.isFinite(follower.maxHp) && current >= follower.maxHp) return newMax;
  return Math.max(floor, Math.min(current, newMax));
}

function mapFollowers(character, update) {
  const followers = listOf(character.followers);
  let changed = false;
  const next = followers.map((follower) => {
    if (!isRecord(follower)) return follower;
    const result = update(follower);
    if (result !== follower) changed = true;
    return result;
  });
  return changed ? { ...character, followers: next } : character;
}

function filterFollowers(character, keep) {
  const followers = listOf(character.followers);
  const kept = followers.filter((follower) => !isRecord(follower) || keep(follower));
  return kept.length === followers.length ? character : { ...character, followers: kept };
}

// ---------------------------------------------------------------------------------------------
// The mechling

const MECHLING_BASE_NAME = "Mechling";
const MECHLING_SOURCE = "Tinker Class Companion";
const MECHLING_PLAIN_FRAME = "Standard clockwork wolf-sized frame. Fully repaired after long rest.";
const MECHLING_FLIGHT_NOTE = "Flight activation costs 1 True damage";
const MECHLING_HEALING = "Healing: Action; take 1 True damage to heal a living creature 1 HP (test TN 3 for 2 HP).";
const SUMMONABLE_MECHLING_HEALING = "Healing: Action; take 1 True damage to heal 1 HP (TN 3 for 2 HP).";
// A mechling carries at most one of each of these; the latest choice wins.
const SINGLE_UPGRADES = ["voice", "climbing", "flying", "combiner"];
const MELEE_ATTACK_UPGRADE = /attack upgrade \(m\)|attack_upgrade_m|^attack upgrade$/i;
const RANGED_ATTACK_UPGRADE = /attack upgrade \(r\)|attack_upgrade_r/i;
const RANGED_UPGRADE = /ranged attack|ranged_attack/i;

function isMechlingFollower(follower) {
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

// What the upgrades make of a mechling: HP, Defense, attack values, Silver, movement, senses.
function mechlingProfile(upgrades, maxHp) {
  const has = (word) => upgrades.some((upgrade) => lower(upgrade).includes(word));
  const count = (matches) => upgrades.filter(matches).length;
  const ranged = upgrades.some((upgrade) => RANGED_UPGRADE.test(upgrade));
  return {
    maxHp,
    defense: Math.min(4, count((upgrade) => lower(upgrade).includes("plating"))),
    melee: Math.min(4, 2 + count((upgrade) => MELEE_ATTACK_UPGRADE.test(upgrade))),
    ranged: ranged ? Math.min(4, 2 + count((upgrade) => RANGED_ATTACK_UPGRADE.test(upgrade))) : null,
    silverMelee: has("silver damage (melee)"),
    silverRanged: ranged && has("silver damage (ranged)"),
    isMount: has("mount"),
    flies: has("fly"),
    climbs: has("climbing"),
    darkvision: has("darkvision"),
    heals: has("healing"),
  };
}

function mechlingAttacks(melee, silverMelee, ranged, silverRanged) {
  const damage = (silver) => (silver ? " (Silver)" : " (Normal)");
  const meleeText = `[M] ${melee}${damage(silverMelee)}`;
  return ranged === null || ranged === undefined ? meleeText : `${meleeText}, [R] ${ranged}${damage(silverRanged)}`;
}

function mechlingFeatures(upgrades, flies) {
  if (upgrades.length === 0) return MECHLING_PLAIN_FRAME;
  return `Upgrades: ${upgrades.join(", ")}${flies ? `. ${MECHLING_FLIGHT_NOTE}` : ""}`;
}

function syncMechling(character) {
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
  const profile = mechlingProfile(upgrades, maxHp);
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

function removeMechling(character) {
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

// ---------------------------------------------------------------------------------------------
// Servants, minions and the wolf

const SERVANT_STAT_KEYS = ["type", "attacks", "senses", "isMount", "isFlying", "spacesPerMovement", "defense", "specialFeatures", "abilities"];
const SERVANT_OPTIONAL_KEYS = ["defense", "specialFeatures"];

function refreshServant(character, follower) {
  if (!isEvenfallFollower(follower)) return follower;
  const type = evenfallServantType(follower);
  if (!type) return follower;
  const maxHp = calculateEvenfallServantHp(character, type);
  const stats = getEvenfallServantStats(type, character);
  const differs = follower.maxHp !== maxHp || SERVANT_STAT_KEYS.some((key) => !sameValue(follower[key], stats[key]));
  if (!differs) return follower;
  const next = { ...follower, ...stats, maxHp, currentHp: followingHp(follower, maxHp, 0) };
  for (const key of SERVANT_OPTIONAL_KEYS) if (!(key in stats)) delete next[key];
  return next;
}

function isRetiredServant(follower) {
  const baseName = lower(follower.baseName);
  const id = typeof follower.id === "string" ? follower.id : "";
  return (
    baseName.includes("evenfall dweller") ||
    baseName.includes("evenfall shadow stalker") ||
    id === "summon_evenfall_dweller" ||
    id.includes("evenfall_shadow")
  );
}

const CREATE_UNDEAD_SOURCE = "Wizard · Create undead";
const MINIONS = {
  skeleton: { baseName: "Skeleton", maxHp: 4, attacks: "[M] 2, [R] 2" },
  zombie: { baseName: "Zombie", maxHp: 6, attacks: "[M] 3" },
};
const MINION_BY_BASE_NAME = {
  "skeleton minion": MINIONS.skeleton,
  skeleton: MINIONS.skeleton,
  "zombie minion": MINIONS.zombie,
  zombie: MINIONS.zombie,
};

function refreshMinion(follower) {
  if (!lower(follower.source).includes("create undead")) return follower;
  const minion = MINION_BY_BASE_NAME[lower(follower.baseName || follower.name)];
  if (!minion) return follower;
  const next = {
    ...follower,
    baseName: minion.baseName,
    name: text(follower.customName) || minion.baseName,
    type: "undead",
    maxHp: minion.maxHp,
    currentHp: followingHp(follower, minion.maxHp, 1),
    attacks: minion.attacks,
    senses: "Darkvision",
    spacesPerMovement: 6,
    source: CREATE_UNDEAD_SOURCE,
  };
  delete next.defense;
  delete next.specialFeatures;
  return sameValue(next, follower) ? follower : next;
}

const capitalised = (word) => word.charAt(0).toUpperCase() + word.slice(1);

function nicknameOf(character, follower) {
  const nicknames = isRecord(character.followerNicknames) ? character.followerNicknames : {};
  const fromMap = (key) => (typeof key === "string" && Object.hasOwn(nicknames, key) ? text(nicknames[key]) : null);
  return fromMap(follower.id) || fromMap(lower(follower.baseName)) || null;
}

// Older rosters kept every servant the Warlock could call; only the ones really in play stay.
function migrateEvenfallRoster(character) {
  if (character.evenfallRosterMigrated) return character;
  const exhausted = new Set(skillsOf(character).filter((skill) => skill.exhausted).map((skill) => skill.name));
  const kept = filterFollowers(character, (follower) => {
    if (!isEvenfallFollower(follower)) return true;
    const type = evenfallServantType(follower);
    if (!type) return true;
    return (
      Boolean(follower.evenfallExplicit) ||
      Boolean(follower.manuallyActivated) ||
      Boolean(text(follower.customName) || nicknameOf(character, follower)) ||
      follower.currentHp !== follower.maxHp ||
      exhausted.has(`Summon Evenfall ${capitalised(type)}`)
    );
  });
  return { ...kept, evenfallRosterMigrated: true };
}

const WOLF_NAME = "Wolf Companion";
const WOLF_SOURCE = "Ranger Specialization · Animal follower";
const WOLF_STATS = { type: "living", maxHp: 5, attacks: "[M] 3 [STR or Prone]", spacesPerMovement: 8, source: WOLF_SOURCE };

const isWolfCompanion = (follower) => follower.id === WOLF_FOLLOWER_ID || lower(follower.baseName) === "wolf companion";

function refreshWolf(follower) {
  if (!isWolfCompanion(follower)) return follower;
  const next = { ...follower, ...WOLF_STATS, currentHp: followingHp(follower, WOLF_STATS.maxHp, 1) };
  delete next.senses;
  delete next.specialFeatures;
  return sameValue(next, follower) ? follower : next;
}

function hasAnimalFollowerRule(character) {
  const specialization = lower(character.specialization);
  if (specialization.includes("ranger") || specialization.includes("hunter")) return true;
  return skillsOf(character).some((skill) => {
    const words = `${lower(skill.name)} ${lower(skill.description)}`;
    return words.includes("wolf follower") || words.includes("animal follower");
  });
}

function addWolf(character) {
  if (!hasAnimalFollowerRule(character)) return character;
  const dismissed = dismissedSet(character);
  if (dismissed.has(WOLF_FOLLOWER_ID) || dismissed.has("wolf companion")) return character;
  const followers = listOf(character.followers);
  const hasWolf = followers.some((f) => isRecord(f) && (lower(f.baseName).includes("wolf") || lower(f.name).includes("wolf")));
  if (hasWolf) return character;
  const wolf = createFollower({ id: WOLF_FOLLOWER_ID, name: WOLF_NAME, baseName: WOLF_NAME, ...WOLF_STATS, currentHp: 5 });
  return { ...character, followers: [...followers, wolf] };
}

function applyNickname(character, follower) {
  if (text(follower.customName)) return follower;
  const nickname = nicknameOf(character, follower);
  return nickname ? { ...follower, name: nickname, customName: nickname } : follower;
}

/**
 * Keeps the follower list in step with the character: the mechling, Evenfall servants,
 * Create-undead minions, the wolf companion and nicknames, then the gadget sync.
 * @param {object} character
 * @returns {object} a new record, or the very same one when nothing changed
 */
export function syncAutomaticFollowers(character) {
  requireCharacter(character, "syncAutomaticFollowers");
  let next = isCharacterTinker(character) ? syncMechling(character) : removeMechling(character);
  next = mapFollowers(next, (follower) => refreshServant(next, follower));
  next = filterFollowers(next, (follower) => !isRetiredServant(follower));
  next = mapFollowers(next, refreshMinion);
  next = migrateEvenfallRoster(next);
  next = mapFollowers(next, refreshWolf);
  next = addWolf(next);
  next = mapFollowers(next, (follower) => applyNickname(next, follower));
  if (listOf(next.gadgets).length > 0) next = syncTinkerCharacter(next);
  return next;
}

// ---------------------------------------------------------------------------------------------
// Stat blocks

const SERVANT_NAMES = {
  imp: "Evenfall Imp",
  hound: "Evenfall Hound",
  nightmare: "Evenfall Nightmare",
  succubus: "Evenfall Succubus",
  voidlord: "Evenfall Voidlord",
};
const CREATURE_TYPES = { living: "Living", "non-living": "Non-living", undead: "Undead" };

// One melee entry of an attack text with its optional bracketed types.
const MELEE_ENTRY = /\[M\]\s*\d+(?:\/\d+)*(?:\s*\(((?:[^()]|\([^()]*\))*)\))?/g;

function withSilverClaws(attacks) {
  return attacks.replace(MELEE_ENTRY, (entry, types) => {
    if (types === undefined) return `${entry} (Silver)`;
    if (/silver/i.test(types)) return entry;
    const head = entry.slice(0, entry.indexOf("(")).trimEnd();
    const others = types.split(/\s*[,/]\s*/).filter((type) => type && lower(type) !== "normal");
    return others.length > 0 ? `${head} (Silver, ${others.join(", ")})` : `${head} (Silver)`;
  });
}

function statBlock(fields) {
  return {
    id: fields.id,
    name: fields.name,
    baseName: fields.baseName ?? fields.name,
    customName: fields.customName ?? null,
    source: fields.source ?? null,
    isCurrentlyRecruited: Boolean(fields.isCurrentlyRecruited),
    creatureType: fields.creatureType,
    currentHp: fields.currentHp,
    maxHp: fields.maxHp,
    defense: fields.defense ?? null,
    attacks: fields.attacks,
    movement: fields.movement,
    senses: fields.senses ?? null,
    immunities: listOf(fields.immunities),
    resistances: listOf(fields.resistances),
    vulnerabilities: listOf(fields.vulnerabilities),
    specialFeatures: fields.specialFeatures ?? null,
    abilities: fields.abilities ?? null,
    isMount: Boolean(fields.isMount),
    isFlying: Boolean(fields.isFlying),
  };
}

function followerBlock(character, follower, clawsApply) {
  const baseName = follower.baseName || follower.name;
  const nickname = text(follower.customName);
  let attacks = text(follower.attacks) || "[M] 2 (Normal)";
  if (clawsApply(follower)) attacks = withSilverClaws(attacks);
  attacks = necromancySilverAttacks(character, follower.type, attacks);
  const conditions = listOf(follower.activeConditions);
  const features = [text(follower.specialFeatures), conditions.length > 0 ? `Conditions: ${conditions.join(", ")}` : null];
  return statBlock({
    ...follower,
    name: nickname ? `${nickname} (${baseName})` : baseName,
    baseName,
    customName: nickname,
    source: text(follower.source) || "Active Recruited Follower",
    isCurrentlyRecruited: true,
    creatureType: CREATURE_TYPES[lower(follower.type)] ?? "Living",
    attacks,
    movement: `${follower.spacesPerMovement || 6} spaces${follower.isFlying ? " (Flying)" : ""}`,
    specialFeatures: features.filter(Boolean).join("; ") || null,
  });
}

function summonableMechlingBlock(character) {
  const record = isRecord(character.mechling) ? character.mechling : {};
  const upgrades = listOf(record.upgrades).filter((upgrade) => typeof upgrade === "string");
  const has = (word) => upgrades.some((upgrade) => lower(upgrade).includes(word));
  const oldDefault = !text(record.name) || record.name === "Cog" || record.name === "Cog (Mechling Companion)";
  const name = oldDefault ? MECHLING_BASE_NAME : record.name;
  const maxHp = Number.isFinite(record.maxHp) ? record.maxHp : 5;
  const silverMelee = Boolean(record.dealsSilverM ?? record.dealsSilver);
  const mount = has("mount");
  const features = [
    `Upgrades: ${upgrades.length > 0 ? upgrades.join(", ") : "None installed"}.`,
    has("fly") ? ` ${MECHLING_FLIGHT_NOTE}.` : "",
    " Can be modified and repaired during rest.",
  ].join("");
  return statBlock({
    id: "summon_mechling",
    name,
    baseName: MECHLING_BASE_NAME,
    customName: name === MECHLING_BASE_NAME ? null : name,
    source: MECHLING_SOURCE,
    isCurrentlyRecruited: false,
    creatureType: "Construct",
    currentHp: Number.isFinite(record.currentHp) ? record.currentHp : maxHp,
    maxHp,
    defense: Number.isFinite(record.defense) ? record.defense : 0,
    attacks: mechlingAttacks(Number.isFinite(record.meleeAttack) ? record.meleeAttack : 2, silverMelee,
      Number.isFinite(record.rangedAttack) ? record.rangedAttack : null, Boolean(record.dealsSilverR)),
    movement: `${mount ? 10 : 6} spaces${has("climbing") ? " (Climbing)" : ""}`,
    senses: has("darkvision") ? "Darkvision" : null,
    specialFeatures: features,
    abilities: has("healing") ? SUMMONABLE_MECHLING_HEALING : null,
    isMount: mount,
  });
}

function servantBlock(character, type, skillName) {
  const stats = getEvenfallServantStats(type, character);
  const maxHp = calculateEvenfallServantHp(character, type);
  return statBlock({
    id: `summon_evenfall_${type}`,
    name: SERVANT_NAMES[type],
    source: `Warlock · ${skillName}`,
    isCurrentlyRecruited: false,
    creatureType: type === "voidlord" ? "Non-living" : "Living",
    currentHp: maxHp,
    maxHp,
    defense: stats.defense,
    attacks: stats.attacks,
    movement: `${stats.spacesPerMovement} spaces`,
    senses: stats.senses,
    specialFeatures: stats.specialFeatures,
    abilities: stats.abilities,
    isMount: stats.isMount,
    isFlying: stats.isFlying,
  });
}

function minionBlock(character, id, minion) {
  return statBlock({
    id,
    name: minion.baseName,
    source: CREATE_UNDEAD_SOURCE,
    isCurrentlyRecruited: false,
    creatureType: "Undead",
    currentHp: minion.maxHp,
    maxHp: minion.maxHp,
    attacks: necromancySilverAttacks(character, "undead", minion.attacks),
    movement: "6 spaces",
    senses: "Darkvision",
  });
}

/**
 * The stat blocks the sheet shows: every follower, then what the character could summon and
 * does not have yet (mechling, Evenfall servants, undead minions, wolf, Army of one clones).
 * @param {object} character
 * @returns {object[]}
 */
export function getFollowerAndSummonableStatBlocks(character) {
  requireCharacter(character, "getFollowerAndSummonableStatBlocks");
  const followers = listOf(character.followers).filter(isRecord);
  const skills = skillsOf(character);
  const registered = new Set();

  const clawsExhausted = skills.some((skill) => skill.name === "Silver claws" && skill.exhausted);
  const clawIds = Array.isArray(character.silverClawsPetIds) ? character.silverClawsPetIds : null;
  const clawsApply = (follower) =>
    clawsExhausted &&
    isEvenfallFollower(follower) &&
    Number(follower.currentHp) > 0 &&
    (clawIds === null || clawIds.includes(follower.id));

  const blocks = followers.map((follower) => {
    for (const key of [follower.id, lower(follower.baseName), lower(follower.customName)]) if (key) registered.add(key);
    return followerBlock(character, follower, clawsApply);
  });

  if (isCharacterTinker(character) && !followers.some(isMechlingFollower)) blocks.push(summonableMechlingBlock(character));

  for (const type of EVENFALL_SERVANT_TYPES) {
    const skillName = `Summon ${SERVANT_NAMES[type]}`;
    if (skills.some((skill) => skill.name === skillName) && !registered.has(lower(SERVANT_NAMES[type]))) {
      blocks.push(servantBlock(character, type, skillName));
    }
  }

  const specialization = lower(character.specialization);
  const rulesText = [specialization, ...skills.map((skill) => `${lower(skill.name)} ${lower(skill.description)}`)].join(" ");
  if (rulesText.includes("create undead") || rulesText.includes("undead minion") || specialization.includes("necroman")) {
    if (!registered.has("skeleton")) blocks.push(minionBlock(character, "summon_skeleton", MINIONS.skeleton));
    if (!registered.has("zombie")) blocks.push(minionBlock(character, "summon_zombie", MINIONS.zombie));
  }

  // A wolf that already follows the character is not offered a second time.
  const wolfPresent = ["wolf follower", "wolf companion", WOLF_FOLLOWER_ID].some((key) => registered.has(key));
  if ((rulesText.includes("animal follower") || rulesText.includes("wolf follower")) && !wolfPresent) {
    blocks.push(statBlock({
      id: "summon_wolf_companion",
      name: WOLF_NAME,
      baseName: "Wolf",
      source: WOLF_SOURCE,
      isCurrentlyRecruited: false,
      creatureType: "Living",
      currentHp: WOLF_STATS.maxHp,
      maxHp: WOLF_STATS.maxHp,
      attacks: WOLF_STATS.attacks,
      movement: `${WOLF_STATS.spacesPerMovement} spaces`,
    }));
  }

  if (rulesText.includes("army of one") || rulesText.includes("semi-illusory clone")) {
    const remaining = Math.max(0, Math.floor(Number(character.armyOfOne?.remaining)) || 0);
    const damageType = text(character.armyOfOne?.damageType) || "Normal";
    blocks.push(statBlock({
      id: "summon_mirror_clones",
      name: remaining > 0 ? `Army of one clones (${remaining})` : "Army of one clone",
      baseName: "Army of one clone",
      source: "Phantom Specialization · Army of one",
      isCurrentlyRecruited: remaining > 0,
      creatureType: "Non-living",
      currentHp: 1,
      maxHp: 1,
      attacks: `[M] 2 (${damageType}), [R] 2 (${damageType})`,
      movement: "6 spaces",
    }));
  }
  return blocks;
}

// ---------------------------------------------------------------------------------------------
// Evenfall ward

export const EVENFALL_WARD_CONDITIONS = Object.freeze(["Confused", "Dominated", "Frightened", "Panicked", "Paralyzed", "Shocked"]);

function pickWardFollower(condition, candidates) {
  if (candidates.length === 1) return candidates[0];
  return askNumbered(`Evenfall ward: which Evenfall follower takes ${condition}?`, candidates, {
    label: (pet) => pet.customName || pet.name,
    invalid: "Invalid follower selection.",
  });
}

/**
 * The Evenfall ward: each warded condition the update newly gave the character may be passed on
 * to an active Evenfall follower, after the player picks one and confirms.
 * @param {object|null|undefined} before the record before the update
 * @param {object} after the updated record
 * @returns {object} the updated record, with the conditions moved that the player redirected
 */
export function applyEvenfallWard(before, after) {
  if (!isRecord(before) || !isRecord(after)) return after;
  if (!skillsOf(after).some((skill) => skill.name === "Evenfall ward")) return after;
  const hadBefore = new Set(listOf(before.activeConditions));
  const added = EVENFALL_WARD_CONDITIONS.filter(
    (condition) => listOf(after.activeConditions).includes(condition) && !hadBefore.has(condition),
  );
  let next = after;
  for (const condition of added) {
    const dismissed = dismissedSet(next);
    const candidates = listOf(next.followers).filter(
      (f) => isEvenfallFollower(f) && Number(f.currentHp) > 0 && !dismissed.has(lower(f.id)) && !dismissed.has(lower(f.baseName)),
    );
    if (candidates.length === 0) {
      tell(`Evenfall ward: ${condition} can be redirected to an active Evenfall follower, but none is active.`);
      continue;
    }
    const pet = pickWardFollower(condition, candidates);
    if (!pet) continue;
    if (!confirmWith(`Evenfall ward: Redirect ${condition} to ${pet.customName || pet.name}?`)) continue;
    next = {
      ...next,
      activeConditions: listOf(next.activeConditions).filter((name) => name !== condition),
      followers: listOf(next.followers).map((f) =>
        f === pet ? { ...f, activeConditions: [...listOf(f.activeConditions).filter((name) => name !== condition), condition] } : f,
      ),
    };
  }
  return next;
}

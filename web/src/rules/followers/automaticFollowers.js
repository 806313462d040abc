// Keeping the automatic followers in step with the character: servants, undead minions, the
// Ranger's wolf and the mechling.
import { syncTinkerCharacter } from "../gadgets/tinkerRules.js";
import { isRecord, listOf } from "../core/records.js";
import { calculateEvenfallServantHp, getEvenfallServantStats } from "./evenfallServants.js";
import {
  WOLF_FOLLOWER_ID,
  createFollower,
  dismissedSet,
  evenfallServantType,
  filterFollowers,
  followingHp,
  isCharacterTinker,
  isEvenfallFollower,
  lower,
  mapFollowers,
  requireCharacter,
  sameValue,
  skillsOf,
  text,
} from "./followerRecord.js";
import { removeMechling, syncMechling } from "./mechling.js";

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

export const CREATE_UNDEAD_SOURCE = "Wizard · Create undead";
export const MINIONS = {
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

export const WOLF_NAME = "Wolf Companion";
export const WOLF_SOURCE = "Ranger Specialization · Animal follower";
export const WOLF_STATS = { type: "living", maxHp: 5, attacks: "[M] 3 [STR or Prone]", spacesPerMovement: 8, source: WOLF_SOURCE };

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

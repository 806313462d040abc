// The stat blocks the sheet shows: every follower in play and every creature the character can summon.
import { necromancySilverAttacks } from "./necromancy.js";
import { isRecord, listOf } from "../core/records.js";
import { calculateEvenfallServantHp, getEvenfallServantStats } from "./evenfallServants.js";
import {
  EVENFALL_SERVANT_TYPES,
  WOLF_FOLLOWER_ID,
  isCharacterTinker,
  isEvenfallFollower,
  lower,
  requireCharacter,
  skillsOf,
  text,
} from "./followerRecord.js";
import {
  MECHLING_BASE_NAME,
  MECHLING_FLIGHT_NOTE,
  MECHLING_SOURCE,
  SUMMONABLE_MECHLING_HEALING,
  isMechlingFollower,
  mechlingAttacks,
} from "./mechling.js";
import { CREATE_UNDEAD_SOURCE, MINIONS, WOLF_NAME, WOLF_SOURCE, WOLF_STATS } from "./automaticFollowers.js";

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

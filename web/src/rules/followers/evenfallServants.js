// The Warlock's Evenfall servants: their statistics and hit points by the character's level.
import { battleSurgeryOptions } from "./battleSurgery.js";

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

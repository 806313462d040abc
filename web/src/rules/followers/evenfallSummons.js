// The Warlock's Evenfall servants brought into play, and "Second calling", which recharges one
// exhausted summoning skill.
import { answerAsked, tell } from "../core/ask.js";
import { calculateEvenfallServantHp, getEvenfallServantStats } from "./evenfallServants.js";

function requireCharacter(character, operation) {
  if (!character || typeof character !== "object" || Array.isArray(character)) {
    throw new TypeError(`${operation} expects a character record.`);
  }
}

const EVENFALL_SERVANT_NAMES = {
  imp: "Evenfall Imp",
  hound: "Evenfall Hound",
  nightmare: "Evenfall Nightmare",
  succubus: "Evenfall Succubus",
  voidlord: "Evenfall Voidlord",
};

/**
 * Brings the character's Evenfall servant of this type into play. A servant that already follows
 * the character keeps its current HP. Summoning lifts an earlier dismissal of that servant and,
 * when the summoning skill's instance id is given, exhausts that skill.
 * @param {object} character
 * @param {"imp"|"hound"|"nightmare"|"succubus"|"voidlord"} type
 * @param {string} [skillId]
 * @returns {object} a new character record; the same record for an unknown type
 */
export function summonEvenfallPet(character, type, skillId) {
  requireCharacter(character, "summonEvenfallPet");
  if (typeof type !== "string" || !Object.hasOwn(EVENFALL_SERVANT_NAMES, type)) return character;
  const servantName = EVENFALL_SERVANT_NAMES[type];
  const followerId = `evenfall_servant_${type}`;
  const followers = character.followers ?? [];
  const existing = followers.find((follower) => follower.id === followerId || follower.baseName === servantName);

  const next = { ...character, updatedAt: Date.now() };
  if (!existing) {
    const nicknames = character.followerNicknames ?? {};
    const nickname = nicknames[followerId] || nicknames[servantName.toLowerCase()] || undefined;
    const hp = calculateEvenfallServantHp(character, type);
    const servant = {
      id: followerId,
      name: nickname || servantName,
      baseName: servantName,
      ...(nickname ? { customName: nickname } : {}),
      currentHp: hp,
      maxHp: hp,
      ...getEvenfallServantStats(type, character),
      isEvenfall: true,
      source: `Warlock · Summon ${servantName}`,
    };
    next.followers = [...followers, servant];
  }

  if (Array.isArray(character.dismissedFollowerIds)) {
    const dismissals = new Set([followerId.toLowerCase(), servantName.toLowerCase()]);
    next.dismissedFollowerIds = character.dismissedFollowerIds.filter(
      (entry) => !dismissals.has(String(entry).toLowerCase()),
    );
  }

  if (skillId !== undefined && skillId !== null) {
    next.skills = (character.skills ?? []).map((skill) => (skill.id === skillId ? { ...skill, exhausted: true } : skill));
  }
  return next;
}

const SUMMON_SKILL_NAME = /^Summon Evenfall (Imp|Hound|Nightmare|Succubus|Voidlord)$/;

/**
 * "Second calling": exhausts itself to recharge one exhausted Summon Evenfall skill that the
 * player picks from a numbered list.
 * @param {object} character
 * @param {object} skill the "Second calling" entry being used
 * @returns {object|null} a new character record, or null when nothing changed
 */
export function useSecondCalling(character, skill) {
  const answer = answerAsked((answers) => secondCallingAnswer(character, skill, answers));
  (answer?.messages ?? []).forEach(tell);
  return answer?.character ?? null;
}

export const SECOND_CALLING_TEXTS = Object.freeze({
  none: "No exhausted Summon Evenfall skills to recharge.",
  question: "Choose an exhausted Summon Evenfall skill to recharge:",
  invalid: "Invalid skill selection.",
});

/**
 * "Second calling" as an answer for the sheet's runner: the exhausted Summon Evenfall skills as
 * its question, then (with the position chosen in `answers`) { character } with that one ready
 * and Second calling spent; a refusal is its message alone.
 */
export function secondCallingAnswer(character, skill, answers = []) {
  requireCharacter(character, "useSecondCalling");
  const skills = character.skills ?? [];
  const isUsedSkill = (entry) => entry === skill || (skill?.id != null && entry.id === skill.id);
  const candidates = skills.filter(
    (entry) => !isUsedSkill(entry) && entry.exhausted && SUMMON_SKILL_NAME.test(entry.name),
  );
  if (candidates.length === 0) return { messages: [SECOND_CALLING_TEXTS.none] };
  if (answers.length === 0) {
    return { question: { heading: SECOND_CALLING_TEXTS.question, options: candidates.map((entry) => entry.name), invalid: SECOND_CALLING_TEXTS.invalid } };
  }
  const chosen = candidates[answers[0]];
  if (!chosen) return { messages: [SECOND_CALLING_TEXTS.invalid] };
  return {
    character: {
      ...character,
      skills: skills.map((entry) => {
        if (entry === chosen) return { ...entry, exhausted: false };
        if (isUsedSkill(entry)) return { ...entry, exhausted: true };
        return entry;
      }),
    },
  };
}

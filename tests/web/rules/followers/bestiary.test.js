import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_BESTIARY } from "../../../../web/src/data/bestiaryTable.js";
import {
  addCustomFollower, convertMonsterToFollower, changeFollowerHp, filterBestiary, recruitMonster, removeFollower, setFollowerNickname, useFollowerBond,
} from "../../../../web/src/rules/followers/bestiary.js";
import { featureTestRoll, parseLimitedFeature } from "../../../../web/src/rules/followers/bestiaryFeatures.js";
import { necromancySilverAttacks } from "../../../../web/src/utils/necromancy.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

const monster = (id) => VAELMOOR_BESTIARY.find((m) => m.id === id);
const hero = (extra = {}) => makeCharacter({ id: "char_1_abcd", totalLevel: 3, classLevels: classLevels({ Fighter: 3 }), ...extra });
const necromancer = hero({ skills: [{ name: "Necromancy" }] });

describe("limited features", () => {
  const skills = new Map([
    ["blink", "Make an INT test to vanish and reappear in an empty space within 6 spaces."],
    ["disenchant", "Make an INT test to unravel a spell on a creature."],
    ["invisibility", "Bend light around yourself: you become Invisible until you attack."],
    ["commune", "Pray for ten minutes and roll a WIS test (Prayer)."],
  ]);
  const cases = [
    ["3/day: Cure wounds (TN 3) [Cleric]", [{ label: "Cure wounds", count: 3, tn: 3 }]],
    ["1/day: Invisibility [Wizard]", [{ label: "Invisibility", count: 1, tn: 0 }]],
    ["2/day each: Blink (TN 5) and Disenchant [Wizard's skill]", [{ label: "Blink", count: 2, tn: 5 }, { label: "Disenchant", count: 2, tn: 5 }]],
    ["2/day each: Blink (TN 5) and Invisibility [Wizard's skill]", [{ label: "Blink", count: 2, tn: 5 }, { label: "Invisibility", count: 2, tn: 0 }]],
    ["1/day each: Blink, Disenchant (TN 3) and Commune", [{ label: "Blink", count: 1, tn: 3 }, { label: "Disenchant", count: 1, tn: 3 }, { label: "Commune", count: 1, tn: 0 }]],
    // A name that is no class skill is the creature's own: it takes the common TN.
    ["2/day each: Web (TN 4), Ink cloud", [{ label: "Web", count: 2, tn: 4 }, { label: "Ink cloud", count: 2, tn: 4 }]],
    ["  4/DAY : Fetid cloud: the air turns foul (TN 2)", [{ label: "Fetid cloud: the air turns foul", count: 4, tn: 2 }]],
    ["at will: Magic dart [Wizard]", []],
    ["2/summon: Disenchant (TN 4) [Wizard's skill]", []],
    ["Luring song: 2/day: it sings", []],
  ];
  for (const [entry, expected] of cases) {
    test(entry, () => assert.deepEqual(parseLimitedFeature(entry, skills), expected));
  }

  test("the test roll: one d6 against the TN, graded, never critical", () => {
    const pass = featureTestRoll("Acolyte: Cure wounds", 3, 1);
    assert.deepEqual(
      [pass.dieType, pass.attributeTested, pass.targetNumber, pass.total, pass.isSuccess, pass.isCritical, pass.details],
      ["test", "TN", 3, 1, true, false, "SUCCESS! Roll 1 <= TN 3."],
    );
    const fail = featureTestRoll("Acolyte: Cure wounds", 3, 4);
    assert.deepEqual([fail.isSuccess, fail.isFailure, fail.details], [false, true, "FAILURE! Roll 4 > TN 3."]);
  });
});

describe("convertMonsterToFollower", () => {
  test("an Evenfall Hound follows a level-3 character with its servant hit points, 7", () => {
    const follower = convertMonsterToFollower(monster("evenfall_hound"), hero(), 1700);
    assert.deepEqual(
      [follower.id, follower.name, follower.baseName, follower.currentHp, follower.maxHp, follower.isEvenfall, follower.source],
      ["follower_evenfall_hound_1700", "Evenfall Hound", "Evenfall Hound", 7, 7, true, "Bestiary: Evenfall Hound"],
    );
    assert.equal(convertMonsterToFollower(monster("evenfall_hound"), undefined, 1).maxHp, 5);
  });

  test("copies the creature's statistics and joins its texts", () => {
    const deva = convertMonsterToFollower(monster("angel_deva"), hero(), 5);
    assert.deepEqual(
      [deva.type, deva.attacks, deva.isFlying, deva.isMount, deva.spacesPerMovement, deva.isEvenfall, deva.resistances],
      ["living", "[M] 4/4 (Silver)", true, false, 8, false, ["Fire", "Lightning"]],
    );
    assert.equal(deva.abilities, monster("angel_deva").skills.join("; "));
    assert.equal(deva.notes, monster("angel_deva").description);
    assert.equal(convertMonsterToFollower(monster("commoner"), hero(), 5).spacesPerMovement, 6);
    assert.equal(convertMonsterToFollower(monster("demon_dretch"), hero(), 5).isEvenfall, true);
  });
});

describe("necromancySilverAttacks", () => {
  const cases = [
    ["a necromancer's zombie", necromancer, "undead", "[M] 3", "[M] 3 (Silver)"],
    ["Normal with Silver on critical", necromancer, "undead", "[M] 3/3 (Normal (Silver on Crit))", "[M] 3/3 (Silver)"],
    ["an element keeps its type", necromancer, "undead", "[M] 2 (Cold) [CON or Weakened], [R] 2", "[M] 2 (Cold/Silver) [CON or Weakened], [R] 2 (Silver)"],
    ["Silver already", necromancer, "undead", "[M] 5/5 (Silver/Chaos)", "[M] 5/5 (Silver/Chaos)"],
    ["a living creature", necromancer, "living", "[M] 3", "[M] 3"],
    ["no Necromancy", hero(), "undead", "[M] 3", "[M] 3"],
  ];
  for (const [name, character, type, attacks, expected] of cases) {
    test(name, () => assert.equal(necromancySilverAttacks(character, type, attacks), expected));
  }
});

describe("the follower roster", () => {
  test("recruit, nickname, remove, recruit again: the nickname comes back and the creature is no longer dismissed", () => {
    const wolf = monster("wolf");
    let character = recruitMonster(hero(), wolf, 1);
    character = setFollowerNickname(character, "follower_wolf_1", "  Ombra ");
    assert.deepEqual([character.followers[0].name, character.followers[0].customName], ["Ombra", "Ombra"]);
    character = removeFollower(character, "follower_wolf_1");
    assert.deepEqual(character.followers, []);
    assert.deepEqual(character.dismissedFollowerIds, ["follower_wolf_1", "wolf"]);
    assert.deepEqual(character.followerNicknames, { follower_wolf_1: "Ombra", wolf: "Ombra" });
    character = recruitMonster(character, wolf, 2);
    assert.deepEqual([character.followers[0].name, character.followers[0].customName, character.followers[0].baseName], ["Ombra", "Ombra", "Wolf"]);
    assert.deepEqual(character.dismissedFollowerIds, []);
    assert.equal(recruitMonster(character, wolf, 3).followers.length, 2);
  });

  test("recruiting a creature again clears what its removals added, and nothing of another creature", () => {
    const goblin = monster("goblin");
    const wolf = monster("wolf");
    let character = recruitMonster(recruitMonster(recruitMonster(hero({ dismissedFollowerIds: ["hunter_wolf_companion"] }), goblin, 1), goblin, 2), wolf, 3);
    for (const id of ["follower_goblin_1", "follower_wolf_3", "follower_goblin_2"]) character = removeFollower(character, id);
    assert.deepEqual(character.dismissedFollowerIds,
      ["hunter_wolf_companion", "follower_goblin_1", "goblin", "follower_wolf_3", "wolf", "follower_goblin_2", "goblin"]);
    const again = recruitMonster(character, goblin, 4);
    assert.deepEqual(again.dismissedFollowerIds, ["hunter_wolf_companion", "follower_wolf_3", "wolf"]);
    assert.deepEqual(recruitMonster(again, wolf, 5).dismissedFollowerIds, ["hunter_wolf_companion"]);
  });

  test("an empty nickname shows the base name again and forgets the nickname", () => {
    let character = setFollowerNickname(recruitMonster(hero(), monster("wolf"), 1), "follower_wolf_1", "Fang");
    character = setFollowerNickname(character, "follower_wolf_1", "   ");
    assert.equal(character.followers[0].name, "Wolf");
    assert.equal("customName" in character.followers[0], false);
    assert.deepEqual(character.followerNicknames, {});
    assert.deepEqual(removeFollower(character, "follower_wolf_1").followerNicknames, {});
  });

  test("hit points stay within 0 and the maximum; a follower at 0 loses its Silver claws", () => {
    const base = recruitMonster(hero(), monster("wolf"), 1);
    const character = { ...base, silverClawsPetIds: ["follower_wolf_1"] };
    const hp = (c) => c.followers[0].currentHp;
    assert.equal(hp(changeFollowerHp(character, "follower_wolf_1", 1)), 5);
    const down = [1, 2, 3, 4, 5, 6].reduce((c) => changeFollowerHp(c, "follower_wolf_1", -1), character);
    assert.deepEqual([hp(down), down.silverClawsPetIds], [0, []]);
    assert.equal(hp(changeFollowerHp(down, "follower_wolf_1", 5)), 5);
    assert.equal(changeFollowerHp(base, "nobody", -1), base);
  });

  test("custom followers: a blank name adds nothing, odd hit points count as 1", () => {
    assert.equal(addCustomFollower(hero(), { name: "  " }), null);
    const added = addCustomFollower(hero(), { name: " Old Tom ", type: "undead", hp: "many", attacks: "", isMount: true, notes: "Smells of the grave." }, 9);
    const [tom] = added.followers;
    assert.deepEqual(
      [tom.id, tom.name, tom.type, tom.currentHp, tom.maxHp, tom.attacks, tom.isMount, tom.notes],
      ["custom_follower_9", "Old Tom", "undead", 1, 1, "[M] 2", true, "Smells of the grave."],
    );
  });

  test("the follower bond costs 2 Focus or is refused", () => {
    assert.equal(useFollowerBond(hero({ focus: 3 })).character.focus, 1);
    const refused = useFollowerBond(hero({ focus: 1 }));
    assert.deepEqual([refused.character, refused.seconds, refused.message],
      [null, 4, "Insufficient Focus: 2 Focus required to activate Telepathic Bond (you have 1 Focus)."]);
  });

  test("search and filters", () => {
    const names = (search, filter) => filterBestiary(VAELMOOR_BESTIARY, search, filter).map((m) => m.name);
    const dragons = names("DRAGON", "all");
    for (const name of ["Dragon, cub", "Dragon, juvenile", "Dragon, mature", "Dragon, old", "Dracolich"]) assert.ok(dragons.includes(name), name);
    assert.deepEqual(names("", "evenfall"), ["Evenfall Imp", "Evenfall Hound", "Evenfall Nightmare", "Evenfall Succubus", "Evenfall Voidlord"]);
    assert.equal(names("", "undead").length, 12);
    assert.ok(names("false appearance", "all").includes("Gargoyle"));
  });
});

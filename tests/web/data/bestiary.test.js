import { test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_BESTIARY } from "../../../web/src/data/bestiary.js";
import { VAELMOOR_CONDITIONS } from "../../../web/src/data/conditions.js";
import { limitedFeatures } from "../../../web/src/rules/followers/bestiaryFeatures.js";

const ORDER = `Acolyte; Angel, Deva; Angel, Planetar; Angel, Solar; Animated armor; Archmage; Assassin; Awakened tree; Bandit boss; Banshee; Basilisk; Bear; Birdfolk; Bird of prey; Boar; Centaur; Clay golem; Cleric (NPC); Cockatrice; Commoner; Crocodile; Cultist boss; Cyclops; Death knight; Deer; Demon, Balor; Demon, Bebilith; Demon, Dretch; Demon, Glabrezu; Demon, Succubus; Demon, Vrock; Devil, Imp; Doppelganger; Dracolich; Dragon, cub; Dragon, juvenile; Dragon, mature; Dragon, old; Druid (NPC); Dryad; Elemental, Air; Elemental, Earth; Elemental, Fire; Elemental, Water; Elephant; Flesh golem; Gargoyle; Gelatinous cube; Ghost; Ghoul; Giant; Giant spider; Giant wolf; Goblin; Griffon; Hell hound; Horse, riding; Horse, warhorse; Hydra; Iron golem; Knight; Lich; Medusa; Mimic; Mummy; Orc; Orc warchief; Owlbear; Pixie; Purple worm; Rust monster; Skeleton; Tarrasque; Treant; Troll; Unicorn; Vampire; Werewolf; Will-o'-wisp; Wolf; Zombie; Demon, Goristro; Demon, Manes; Demon, Marilith; Devil, Barbazu; Devil, Erinyes; Devil, Gelugon; Devil, Hamatula; Devil, Lemure; Devil, Osyluth; Devil, Pit fiend; Elemental, Void; Follower; Giant ape; Giant bat; Giant boar; Giant centipede; Giant eagle; Giant octopus; Giant rat; Giant scorpion; Giant snake; Gladiator; Gnoll; Gorilla; Guard boss; Hag; Harpy; Kobold; Lizardman; Mage; Manticore; Minotaur; Necromancer; Ogre; Satyr; Scout; Shadow; Slime; Snake; Sprite; Spy; Stone golem; Triceratops; Tyrannosaurus; Vermin swarm; Violet fungus; Wild feline; Worg; Evenfall Imp; Evenfall Hound; Evenfall Nightmare; Evenfall Succubus; Evenfall Voidlord`.split("; ");

const CATEGORIES = new Set(["Angel", "Beast", "Construct", "Demon", "Devil", "Dragon", "Elemental", "Evenfall", "Fey", "Giant", "Humanoid", "Monstrosity", "Ooze", "Plant", "Undead"]);
const DAMAGE_TYPES = new Set(["Normal", "Silver", "True", "Acid", "Chaos", "Cold", "Fire", "Lightning"]);
const CONDITIONS = new Set(VAELMOOR_CONDITIONS.map((c) => c.name));
const SENSES = new Set(VAELMOOR_CONDITIONS.filter((c) => c.category === "Sense").map((c) => c.name));
const ATTRIBUTES = "(?:STR|DEX|CON|INT|WIS|CHA)";
// "[M] 3", "[R] 4/4 (Silver/Fire)", "(Normal (Silver on Crit))", "[STR or Prone]"
const ATTACK_ENTRY = new RegExp(`^\\[(?:M|R)\\] \\d+(?:/\\d+)*(?: \\(((?:[^()]|\\([^()]*\\))+)\\))?(?: \\[${ATTRIBUTES} or ([A-Z][a-z]+)\\])?$`);
const COUNTED = /^\s*\d+\/(?:day|summon)\b|^\s*at will:/i;

test("the table holds the 134 creatures in their order, with their kinds, flyers, mounts and hit points", () => {
  const count = (keep) => VAELMOOR_BESTIARY.filter(keep).length;
  assert.deepEqual(VAELMOOR_BESTIARY.map((m) => m.name), ORDER);
  assert.deepEqual(
    {
      categorised: count((m) => m.category),
      living: count((m) => m.type === "living"),
      nonLiving: count((m) => m.type === "non-living"),
      undead: count((m) => m.type === "undead"),
      flying: count((m) => m.isFlying),
      mounts: count((m) => m.isMount),
      lowestHp: Math.min(...VAELMOOR_BESTIARY.map((m) => m.hp)),
      highestHp: Math.max(...VAELMOOR_BESTIARY.map((m) => m.hp)),
    },
    { categorised: 71, living: 107, nonLiving: 15, undead: 12, flying: 28, mounts: 17, lowestHp: 1, highestHp: 83 },
  );
});

test("the telling rows", () => {
  const byId = Object.fromEntries(VAELMOOR_BESTIARY.map((m) => [m.id, m]));
  const row = (id) => {
    const m = byId[id];
    return m && { name: m.name, type: m.type, hp: m.hp, attacks: m.attacks };
  };
  assert.deepEqual(row("acolyte"), { name: "Acolyte", type: "living", hp: 2, attacks: "[M] 1" });
  assert.deepEqual(byId.acolyte.skills, ["3/day: Cure wounds (TN 3) [Cleric]"]);
  assert.deepEqual(row("skeleton"), { name: "Skeleton", type: "undead", hp: 4, attacks: "[M] 2, [R] 2" });
  assert.equal(byId.skeleton.senses, "Darkvision");
  assert.deepEqual(row("zombie"), { name: "Zombie", type: "undead", hp: 6, attacks: "[M] 3" });
  assert.equal(byId.zombie.senses, "Darkvision");
  assert.deepEqual(row("wolf"), { name: "Wolf", type: "living", hp: 5, attacks: "[M] 3 [STR or Prone]" });
  assert.equal(byId.wolf.spacesPerMovement, 8);
  assert.deepEqual(row("horse_riding"), { name: "Horse, riding", type: "living", hp: 3, attacks: "[M] 2" });
  assert.deepEqual([byId.horse_riding.size, byId.horse_riding.isMount, byId.horse_riding.spacesPerMovement], ["Large", true, 10]);
  assert.deepEqual(row("tarrasque"), { name: "Tarrasque", type: "living", hp: 83, attacks: "[M] 5/5/5/5/5 (Silver) [STR or Blocked]" });
  assert.deepEqual([byId.tarrasque.size, byId.tarrasque.spacesPerMovement, new Set(byId.tarrasque.immunities).size], ["Colossal", 8, 31]);
  assert.deepEqual(row("evenfall_imp"), { name: "Evenfall Imp", type: "living", hp: 1, attacks: "[M] 2, [R] 2 (Fire)" });
  assert.equal(byId.evenfall_imp.category, "Evenfall");
  assert.ok(byId.evenfall_imp.immunities.includes("Fire"));
  assert.deepEqual(row("evenfall_hound"), { name: "Evenfall Hound", type: "living", hp: 5, attacks: "[M] 3" });
  assert.equal(byId.evenfall_hound.senses, "Darkvision, Magesight");
  assert.deepEqual(row("evenfall_nightmare"), { name: "Evenfall Nightmare", type: "living", hp: 3, attacks: "[M] 2" });
  assert.deepEqual([byId.evenfall_nightmare.size, byId.evenfall_nightmare.isMount, byId.evenfall_nightmare.spacesPerMovement], ["Large", true, 10]);
  assert.deepEqual(row("evenfall_succubus"), { name: "Evenfall Succubus", type: "living", hp: 3, attacks: "[M] 3" });
  assert.deepEqual(row("evenfall_voidlord"), { name: "Evenfall Voidlord", type: "non-living", hp: 11, attacks: "[M] 2 (Silver)" });
  assert.deepEqual(VAELMOOR_BESTIARY.filter((m) => m.isEvenfall).map((m) => m.id), Object.keys(byId).filter((id) => id.startsWith("evenfall_")));
});

test("every record is well formed: ids, attacks, defences, senses, features and prose", () => {
  const errors = [];
  const seen = new Set();
  const typed = (value) => value.split(/\s*\/\s*/).every((type) => DAMAGE_TYPES.has(type));
  for (const m of VAELMOOR_BESTIARY) {
    const at = `${m.id ?? m.name}`;
    if (!/^[a-z][a-z0-9_]*$/.test(m.id ?? "")) errors.push(`${at}: id is not lower case with underscores`);
    if (seen.has(m.id)) errors.push(`${at}: duplicate id`);
    seen.add(m.id);
    if (m.category !== undefined && !CATEGORIES.has(m.category)) errors.push(`${at}: unknown category ${m.category}`);
    if (!["living", "non-living", "undead"].includes(m.type)) errors.push(`${at}: unknown kind ${m.type}`);
    if (!Number.isInteger(m.hp) || m.hp < 1) errors.push(`${at}: hit points ${m.hp}`);
    if (m.size !== undefined && !["Large", "Huge", "Colossal"].includes(m.size)) errors.push(`${at}: size ${m.size}`);
    if (m.spacesPerMovement !== undefined && !(Number.isInteger(m.spacesPerMovement) && m.spacesPerMovement > 0)) errors.push(`${at}: movement`);
    for (const entry of String(m.attacks ?? "").split(", ")) {
      const match = ATTACK_ENTRY.exec(entry);
      if (!match) errors.push(`${at}: attack "${entry}" does not parse`);
      else {
        const types = match[1]?.replace(/\s*\(Silver on Crit\)/, "");
        if (types !== undefined && !typed(types)) errors.push(`${at}: damage type in "${entry}"`);
        if (match[2] !== undefined && !CONDITIONS.has(match[2])) errors.push(`${at}: unknown condition in "${entry}"`);
      }
    }
    for (const sense of m.senses ? m.senses.split(", ") : []) if (!SENSES.has(sense)) errors.push(`${at}: unknown sense ${sense}`);
    for (const key of ["immunities", "resistances", "vulnerabilities"]) {
      for (const name of m[key] ?? []) if (!DAMAGE_TYPES.has(name) && !CONDITIONS.has(name)) errors.push(`${at}: ${key} names ${name}`);
    }
    for (const entry of [...(m.skills ?? []), ...(m.specialFeatures ?? [])]) {
      if (/^\s*\d+\/day/i.test(entry) && limitedFeatures({ skills: [entry] }).length === 0) errors.push(`${at}: limited feature "${entry}" gives no feature`);
      if (m.skills?.includes(entry) && !COUNTED.test(entry)) errors.push(`${at}: ability "${entry}" has no use count`);
    }
    for (const f of limitedFeatures(m)) {
      if (!(f.count >= 1) || !f.label || /[[\]]|\(TN/.test(f.label)) errors.push(`${at}: limited feature ${JSON.stringify(f)}`);
    }
    const prose = [m.description, ...(m.skills ?? []), ...(m.specialFeatures ?? [])].join(" ");
    if (/lorem|todo|tbd|xxx/i.test(prose)) errors.push(`${at}: placeholder text`);
    if (!/^[A-Z].{20,}\.$/.test(m.description ?? "") || /\.\s+[A-Z]/.test(m.description)) errors.push(`${at}: description is not one sentence`);
  }
  assert.deepEqual(errors, []);
});

#!/usr/bin/python3
"""The editors' desk in a real browser (headless Chromium through Selenium): log in, review a
reader's hostile article (nothing of it runs), correct and accept it, reject another, publish, read
the journal; then the readers' path carries exactly the accepted text.

Usage: desk_browser_test.py KORVAND_PRODUCER DEMO_SQL   (exit status 0 when every check holds)
"""

import gzip
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

PASSWORD = "пароль редактора"
HOSTILE = ('<script>window.__pwned = 1;</script>Описание <img src="x" onerror="window.__pwned = 2"> '
           '<a href="javascript:window.__pwned = 3">ссылка</a> <b>жирный</b>')
CORRECTED = "Исправленное редактором описание нового термина."
REJECTED = "Предложение, которое редактор отклонит."

failures = []
driver = None


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
        if driver:
            print("     the page said: " + driver.find_element(By.TAG_NAME, "body").text[:600], flush=True)


def change_document():
    terms = [("", "Тестовый термин", "лат. testum", HOSTILE), ("95", "Гастрит", "греч. gaster", REJECTED)]
    lines = ['<?xml version="1.0" encoding="windows-1251"?>', "<update>"]
    for uid, title, origin, description in terms:
        lines += ["", "<euphemizm>", f"<uid>{uid}</uid>", f"<title>{title}</title>", f"<etiology>{origin}</etiology>",
                  f"<description>{description}</description>", "</euphemizm>"]
    lines.append("</update>")
    return ("\r\n".join(lines) + "\r\n").encode("cp1251")


def send_changes(port):
    boundary = "----desk-test-boundary"
    body = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"xmlfile\"\r\n\r\n").encode() + change_document() + \
           f"\r\n--{boundary}--\r\n".encode()
    request = urllib.request.Request(f"http://127.0.0.1:{port}/includes/dictadd.php", data=body,
                                     headers={"Content-Type": f"multipart/form-data; boundary={boundary}"})
    return urllib.request.urlopen(request, timeout=30).read()


def update_document(port):
    url = f"http://127.0.0.1:{port}/includes/dictupdgz.php?date=2000-01-01%2000:00:00"
    body = urllib.request.urlopen(urllib.request.Request(url, headers={"Accept-Encoding": "gzip"}), timeout=60).read()
    # As the reader's program reads it: gzip when the server compressed it, else the document itself.
    return (gzip.decompress(body) if body[:2] == b"\x1f\x8b" else body).decode("cp1251")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_server(producer, database):
    server = subprocess.Popen([producer, "--database", database, "serve", "--port", str(free_port()), "--desk",
                               f"127.0.0.1:{free_port()}"], stderr=subprocess.PIPE, text=True)
    ports = {}
    deadline = time.time() + 60
    while len(ports) < 2 and time.time() < deadline:
        line = server.stderr.readline()
        if not line:
            break
        match = re.search(r"(serving|desk) .*:(\d+)$", line.strip())
        if match:
            ports[match.group(1)] = int(match.group(2))
    if len(ports) < 2:
        server.kill()
        raise SystemExit("the server did not start")
    return server, ports["serving"], ports["desk"]


def click_and_wait(element):
    """Clicks what leads to a new page and waits until it has come."""
    page = driver.find_element(By.TAG_NAME, "html")
    element.click()
    WebDriverWait(driver, 60).until(expected_conditions.staleness_of(page))


def browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,1000"):
        options.add_argument(argument)
    options.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    producer, demo = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="korvand-desk-")
    database = os.path.join(folder, "desk.fdb")
    subprocess.run([producer, "--database", database, "import", demo], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([producer, "--database", database, "editor", "add", "анна"], input=PASSWORD + "\n", text=True,
                   check=True, stdout=subprocess.DEVNULL)
    server, port, desk = start_server(producer, database)
    global driver
    try:
        check(send_changes(port) == b"OK", "a reader's change set is taken")
        driver = browser()
        base = f"http://127.0.0.1:{desk}"

        driver.get(base + "/")
        check(driver.current_url.endswith("/login"), "without a session the desk sends to the login")
        driver.find_element(By.NAME, "name").send_keys("анна")
        driver.find_element(By.NAME, "password").send_keys("не тот пароль")
        click_and_wait(driver.find_element(By.CSS_SELECTOR, "form button"))
        check("Неверное имя или пароль" in driver.page_source, "a wrong password is refused")
        driver.find_element(By.NAME, "password").send_keys(PASSWORD)
        click_and_wait(driver.find_element(By.CSS_SELECTOR, "main form button"))
        check(driver.find_element(By.TAG_NAME, "h1").text == "Входящие", "the editor is in")

        click_and_wait(driver.find_element(By.PARTIAL_LINK_TEXT, "№"))
        click_and_wait(driver.find_element(By.LINK_TEXT, "Тестовый термин"))
        check(driver.execute_script("return typeof window.__pwned") == "undefined", "nothing of the hostile article ran")
        check(driver.execute_script("return document.scripts.length") == 0, "the page holds no script")
        unsafe = driver.find_elements(By.CSS_SELECTOR, ".card mark.unsafe")
        check(len(unsafe) == 3 and "<script>" in unsafe[0].text, "the script, the picture and the link show as text")
        check("не показывает" in driver.find_element(By.CSS_SELECTOR, ".flag").text, "the preview is flagged")
        check(driver.find_elements(By.CSS_SELECTOR, ".card b")[0].text == "жирный", "the card's own markup renders")
        check(len(driver.find_elements(By.CSS_SELECTOR, ".card a, .card img")) == 0, "no live link or picture")
        check("<ins>" in driver.page_source, "the differences are marked")

        forms = driver.find_elements(By.CSS_SELECTOR, "form[action='/decide']")
        correct = forms[1]
        Select(correct.find_element(By.NAME, "category")).select_by_value("2")
        description = correct.find_element(By.NAME, "description")
        description.clear()
        description.send_keys(CORRECTED)
        correct.find_element(By.NAME, "note").send_keys("убрана разметка")
        click_and_wait(correct.find_element(By.CSS_SELECTOR, "button"))
        check("Принято и опубликовано" in driver.page_source, "the corrected term is accepted")

        click_and_wait(driver.find_element(By.PARTIAL_LINK_TEXT, "Набор"))
        click_and_wait(driver.find_element(By.LINK_TEXT, "Гастрит"))
        check("исправление статьи № 95" in driver.page_source, "an edit is shown beside the published article")
        driver.find_element(By.NAME, "note").send_keys("не подтверждено")
        click_and_wait(driver.find_element(By.CSS_SELECTOR, "button[value='reject']"))
        check("Отклонено" in driver.page_source, "the other term is rejected")

        click_and_wait(driver.find_element(By.LINK_TEXT, "Публикация"))
        click_and_wait(driver.find_element(By.CSS_SELECTOR, "form[action='/publish'] button"))
        check("Опубликовано" in driver.page_source, "published")

        click_and_wait(driver.find_element(By.LINK_TEXT, "Журнал"))
        rows = [row.text for row in driver.find_elements(By.CSS_SELECTOR, "main tr")]
        check(any("анна corrected" in row and "убрана разметка" in row for row in rows), "the journal has the acceptance")
        check(any("анна rejected" in row and "не подтверждено" in row for row in rows), "the journal has the rejection")
        check(any("анна published" in row for row in rows), "the journal has the publication")

        document = update_document(port)
        check(CORRECTED in document and "Тестовый термин" in document, "the readers' update carries the accepted text")
        check("__pwned" not in document and REJECTED not in document, "and nothing of what was corrected away or rejected")
    finally:
        if driver:
            driver.quit()
        server.terminate()
        server.wait(timeout=30)
    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""Each Python thread is an apartment of its own: an object reaches another
thread only through the platform's marshalling, and its calls run on its
own thread while that thread serves them."""

import threading

import pytest

import vellum.automation as va


class ThreadCanvas:
    ForeColor = FillStyle = FillColor = DrawWidth = DrawStyle = 0

    def __init__(self):
        self.threads = set()

    def Cls(self):
        self.threads.add(threading.get_ident())

    def Circle(self, *arguments):
        self.threads.add(threading.get_ident())


def run_serving(work):
    """Runs work on a second thread while this one serves its calls; gives
    what work returned and re-raises what it raised."""
    outcome = {}

    def thread():
        try:
            outcome["result"] = work()
        except BaseException as failure:  # handed to the test's thread
            outcome["failure"] = failure

    worker = threading.Thread(target=thread)
    worker.start()
    while worker.is_alive():
        va.serve(0.005)
    worker.join()
    if "failure" in outcome:
        raise outcome["failure"]
    return outcome["result"]


def test_a_second_thread_drives_the_picture_through_marshalling(picture):
    canvas = ThreadCanvas()
    picture.Initialize(canvas)
    handoff = va.hand_over(picture)

    def work():
        remote = handoff.take()
        circle = remote.NewCircle(10, 20, 5)
        circle.Radius = 7
        remote.SelectedObject = circle
        remote.Redraw()
        return circle.Serialization, remote.SelectedObject == circle

    record, selected = run_serving(work)
    assert record == "Circle(X0(10)Y0(20)Radius(7))" and selected
    assert canvas.threads == {threading.get_ident()}, "the canvas was called on its own thread"


def test_a_python_object_travels_to_another_thread():
    class Counter:
        def __init__(self):
            self.count = 0
            self.threads = set()

        def Add(self, amount):
            self.count += amount
            self.threads.add(threading.get_ident())
            return self.count

    counter = Counter()
    handoff = va.hand_over(counter)
    def work():
        remote = handoff.take()
        return [remote.Add(amount) for amount in (1, 2, 3)]

    assert run_serving(work) == [1, 3, 6]
    assert counter.threads == {threading.get_ident()}


def test_an_object_is_not_called_from_another_thread_directly(picture):
    def work():
        with pytest.raises(va.Error) as raised:
            picture.NewCircle(1, 2, 3)
        return raised.value.hresult

    assert run_serving(work) == -2147417842  # RPC_E_WRONG_THREAD


def test_a_handoff_is_taken_once(picture):
    handoff = va.hand_over(picture)
    run_serving(lambda: handoff.take().IsDirty())
    with pytest.raises(ValueError):
        handoff.take()


def test_an_apartment_entered_and_left_explicitly():
    def work():
        with va.Apartment():
            picture = va.Dispatch("VellumServer.vl_Picture")
            record = picture.NewLine(1, 2, 3, 4).Serialization
            del picture
        return record

    assert run_serving(work) == "Line(X1(1)Y1(2)X2(3)Y2(4))"
